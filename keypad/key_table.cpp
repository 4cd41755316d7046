// The keypad: each key's touch action and text, and the rules of its lift by prefix state.
#include "keypad/key_table.h"

#include <array>
#include <iterator>

#include "calculator/display_settings.h"
#include "calculator/evaluation.h"
#include "calculator/functions.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/registers.h"
#include "calculator/resets.h"
#include "calculator/result.h"
#include "calculator/text.h"
#include "cash_flows/cash_flow_list.h"
#include "cash_flows/npv_irr.h"
#include "finance/amortization.h"
#include "finance/business.h"
#include "finance/interest_conversion.h"
#include "finance/tvm_keys.h"
#include "statistics/statistics.h"

namespace {

// ---- Touch actions. ----

void EndPair(CalcState& s) { s.Pair.PairMode = PairNone; }

void EndPairResetAmortization(CalcState& s) {
  s.Pair.PairMode = PairNone;
  ResetAmortization(s);
}

// SHIFT K must reach a statistics pair, so K and "." keep it while SHIFT is pending.
void EndPairUnlessShift(CalcState& s) {
  if (s.Mode.PrefixState != PrefixShift) s.Pair.PairMode = PairNone;
}

void NoTouchAction(CalcState&) {}

void EqualsDown(CalcState& s) {
  if (s.Mode.PrefixState == PrefixShift) return;
  if (s.Mode.PrefixState == PrefixDisplay) {
    ShowMantissa(s);  // stays on the line while the key is held
    return;
  }
  s.Pair.PairMode = PairNone;
}

}  // namespace

const KeyEntry KeyTable[kKeyCount] = {
    {.DownAction = EndPairResetAmortization, .KeyText = u""},   // N
    {.DownAction = EndPairResetAmortization, .KeyText = u""},   // I/YR
    {.DownAction = EndPairResetAmortization, .KeyText = u""},   // PV
    {.DownAction = EndPairResetAmortization, .KeyText = u""},   // PMT
    {.DownAction = EndPair, .KeyText = u""},                    // FV
    {.DownAction = EndPairUnlessShift, .KeyText = u""},         // K
    {.DownAction = EndPair, .KeyText = u""},                    // INPUT
    {.DownAction = EndPair, .KeyText = u""},                    // MU
    {.DownAction = EndPair, .KeyText = u""},                    // CST
    {.DownAction = EndPair, .KeyText = u""},                    // PRC
    {.DownAction = EndPair, .KeyText = u""},                    // MAR
    {.DownAction = EndPair, .KeyText = u""},                    // Σ+
    {.DownAction = EndPair, .KeyText = u""},                    // %
    {.DownAction = EndPair, .KeyText = u""},                    // RCL
    {.DownAction = EndPair, .KeyText = u""},                    // CFj
    {.DownAction = EndPair, .KeyText = u")"},                   // →M
    {.DownAction = EndPair, .KeyText = u"("},                   // RM
    {.DownAction = EndPair, .KeyText = u""},                    // M+
    {.DownAction = EndPair, .KeyText = u""},                    // +/−
    {.DownAction = EndPair, .KeyText = u""},                    // ←
    {.DownAction = EndPair, .KeyText = u"7"},
    {.DownAction = EndPair, .KeyText = u"8"},
    {.DownAction = EndPair, .KeyText = u"9"},
    {.DownAction = EndPair, .KeyText = u"\u00F7"},
    {.DownAction = NoTouchAction, .KeyText = u""},              // SHIFT
    {.DownAction = NoTouchAction, .KeyText = u""},              // STATS
    {.DownAction = EndPair, .KeyText = u"4"},
    {.DownAction = EndPair, .KeyText = u"5"},
    {.DownAction = EndPair, .KeyText = u"6"},
    {.DownAction = EndPair, .KeyText = u"\u00D7"},
    {.DownAction = EndPair, .KeyText = u""},                    // CLR
    {.DownAction = EndPair, .KeyText = u"000"},
    {.DownAction = EndPair, .KeyText = u"1"},
    {.DownAction = EndPair, .KeyText = u"2"},
    {.DownAction = EndPair, .KeyText = u"3"},
    {.DownAction = EndPair, .KeyText = u"\u2212"},
    {.DownAction = EndPair, .KeyText = u""},                    // OFF
    {.DownAction = EndPair, .KeyText = u"00"},
    {.DownAction = EndPair, .KeyText = u"0"},
    {.DownAction = EndPairUnlessShift, .KeyText = u"."},
    {.DownAction = EqualsDown, .KeyText = u"="},
    {.DownAction = EndPair, .KeyText = u"+"},
};

namespace {

constexpr StateSet Only(int32_t state) { return States({state}); }

// Each key's rules, first match wins; read "in these states the key does this, and leaves
// that state". Unless a rule says otherwise the state is 0 while the operation runs, and
// stays whatever the operation made it (labelled results leave 9, errors 0).
constexpr KeyRule kRules[] = {
    // N: ×P/YR (its recall form shows years), recall, compute, store.
    {.Key = KeyN, .In = ShiftedNotRecall, .Do = TimesPaymentsPerYear, .After = PrefixFinancial},
    {.Key = KeyN, .In = Only(PrefixRecallShift), .Do = ShowYears, .After = PrefixFinancial},
    {.Key = KeyN, .In = Only(PrefixRecall), .Do = RecallTvm<TvmN>},
    {.Key = KeyN, .In = Only(PrefixFinancial), .Do = ComputeTvm<TvmN>, .After = PrefixFinancial},
    {.Key = KeyN, .In = Only(PrefixMantissa)},
    {.Key = KeyN, .In = AnyState, .Do = StoreTvm<TvmN>},
    // I/YR: NOM% stored, converted from EFF% or shown; the search posts 9 itself.
    {.Key = KeyIYr, .In = States({PrefixShift, PrefixStoreShift}), .Do = StoreNominalRate, .After = PrefixFinancial},
    {.Key = KeyIYr, .In = Only(PrefixFinancialShift), .Do = ComputeNominalRate, .After = PrefixFinancial},
    {.Key = KeyIYr, .In = Only(PrefixRecallShift), .Do = ShowNominalRate, .After = PrefixFinancial},
    {.Key = KeyIYr, .In = Only(PrefixRecall), .Do = RecallTvm<TvmIYr>},
    {.Key = KeyIYr, .In = Only(PrefixFinancial), .Do = ComputeTvm<TvmIYr>, .Before = PrefixKept},
    {.Key = KeyIYr, .In = Only(PrefixMantissa), .Before = PrefixKept},
    {.Key = KeyIYr, .In = AnyState, .Do = StoreTvm<TvmIYr>},
    // PV: EFF% stored, converted from NOM% or shown.
    {.Key = KeyPV, .In = States({PrefixShift, PrefixStoreShift}), .Do = StoreEffectiveRate, .After = PrefixFinancial},
    {.Key = KeyPV, .In = Only(PrefixFinancialShift), .Do = ComputeEffectiveRate, .After = PrefixFinancial},
    {.Key = KeyPV, .In = Only(PrefixRecallShift), .Do = ShowEffectiveRate, .After = PrefixFinancial},
    {.Key = KeyPV, .In = Only(PrefixRecall), .Do = RecallTvm<TvmPV>},
    {.Key = KeyPV, .In = Only(PrefixFinancial), .Do = ComputeTvm<TvmPV>, .After = PrefixFinancial},
    {.Key = KeyPV, .In = Only(PrefixMantissa), .Before = PrefixKept},
    {.Key = KeyPV, .In = AnyState, .Do = StoreTvm<TvmPV>},
    // PMT: P/YR stored or shown.
    {.Key = KeyPMT, .In = ShiftedNotRecall, .Do = StorePaymentsPerYear},
    {.Key = KeyPMT, .In = Only(PrefixRecallShift), .Do = ShowPaymentsPerYear},
    {.Key = KeyPMT, .In = Only(PrefixRecall), .Do = RecallTvm<TvmPMT>},
    {.Key = KeyPMT, .In = Only(PrefixFinancial), .Do = ComputeTvm<TvmPMT>, .After = PrefixFinancial},
    {.Key = KeyPMT, .In = Only(PrefixMantissa), .Before = PrefixKept},
    {.Key = KeyPMT, .In = AnyState, .Do = StoreTvm<TvmPMT>},
    // FV: AMORT, and RCL SHIFT FV for the current group again.
    {.Key = KeyFV, .In = ShiftedNotRecall, .Do = StartAmortization, .Before = PrefixKept},
    {.Key = KeyFV, .In = Only(PrefixRecallShift), .Do = RecallAmortization, .Before = PrefixAmortization},
    {.Key = KeyFV, .In = Only(PrefixRecall), .Do = RecallTvm<TvmFV>},
    {.Key = KeyFV, .In = Only(PrefixFinancial), .Do = ComputeTvm<TvmFV>, .After = PrefixFinancial},
    {.Key = KeyFV, .In = Only(PrefixMantissa), .Before = PrefixKept},
    {.Key = KeyFV, .In = AnyState, .Do = StoreTvm<TvmFV>},
    // K: SWAP; K itself sets 7 or 0.
    {.Key = KeyK, .In = Shifted, .Do = Swap},
    {.Key = KeyK, .In = Only(PrefixMantissa)},
    {.Key = KeyK, .In = AnyState, .Do = ConstantKey, .Before = PrefixKept},
    // INPUT.
    {.Key = KeyInput, .In = Only(PrefixMantissa)},
    {.Key = KeyInput, .In = AnyState, .Do = InputKey},
    // MU, CST, PRC, MAR: recall, compute, store; their shifted functions differ.
    {.Key = KeyMU, .In = Only(PrefixRecall), .Do = RecallMarkup},
    {.Key = KeyMU, .In = Only(PrefixFinancial), .Do = ComputeMarkup, .After = PrefixFinancial},
    {.Key = KeyMU, .In = Only(PrefixMantissa)},
    {.Key = KeyMU, .In = AnyState, .Do = StoreMarkup},
    {.Key = KeyCST, .In = States({PrefixShift, PrefixRecallShift, PrefixFinancialShift}), .Do = StartIrr},
    {.Key = KeyCST, .In = Only(PrefixStoreShift), .Do = StoreGuessAndIrr},
    {.Key = KeyCST, .In = Only(PrefixRecall), .Do = RecallCost},
    {.Key = KeyCST, .In = Only(PrefixFinancial), .Do = ComputeCost, .After = PrefixFinancial},
    {.Key = KeyCST, .In = Only(PrefixMantissa)},
    {.Key = KeyCST, .In = AnyState, .Do = StoreCost},
    {.Key = KeyPRC, .In = Shifted, .Do = ComputeNpv, .After = PrefixFinancial},
    {.Key = KeyPRC, .In = Only(PrefixRecall), .Do = RecallPrice},
    {.Key = KeyPRC, .In = Only(PrefixFinancial), .Do = ComputePrice, .After = PrefixFinancial},
    {.Key = KeyPRC, .In = Only(PrefixMantissa)},
    {.Key = KeyPRC, .In = AnyState, .Do = StorePrice},
    {.Key = KeyMAR, .In = Shifted, .Do = ToggleBeginEnd},
    {.Key = KeyMAR, .In = Only(PrefixRecall), .Do = RecallMargin},
    {.Key = KeyMAR, .In = Only(PrefixFinancial), .Do = ComputeMargin, .After = PrefixFinancial},
    {.Key = KeyMAR, .In = Only(PrefixMantissa)},
    {.Key = KeyMAR, .In = AnyState, .Do = StoreMargin},
    // Σ+ and Σ−.
    {.Key = KeySigmaPlus, .In = Shifted, .Do = RemoveStatPoint},
    {.Key = KeySigmaPlus, .In = Only(PrefixMantissa)},
    {.Key = KeySigmaPlus, .In = AnyState, .Do = AddStatPoint},
    // % and %CHG.
    {.Key = KeyPercent, .In = States({PrefixMantissa, PrefixConstant}), .Before = PrefixKept},
    {.Key = KeyPercent, .In = Shifted, .Do = PercentChange},
    {.Key = KeyPercent, .In = AnyState, .Do = Percent},
    // RCL: STO after SHIFT; a second prefix cancels; RCL otherwise.
    {.Key = KeyRCL, .In = States({PrefixShift, PrefixFinancialShift}), .Do = ForgetFlowTens, .After = PrefixStore},
    {.Key = KeyRCL, .In = States({PrefixRecall, PrefixRecallShift, PrefixRecallFlow, PrefixStoreFlow, PrefixStoreShift})},
    {.Key = KeyRCL, .In = AnyState, .Do = ForgetFlowTens, .After = PrefixRecall},
    // CFj: Nj, STO CF and RCL CF, the current flow or its count, append.
    {.Key = KeyCFj, .In = ShiftedNotRecall, .Do = StoreCashFlowCount},
    {.Key = KeyCFj, .In = Only(PrefixStore), .After = PrefixStoreFlow},
    {.Key = KeyCFj, .In = Only(PrefixRecall), .After = PrefixRecallFlow},
    {.Key = KeyCFj, .In = Only(PrefixRecallShift), .Do = RecallFlowCount},
    {.Key = KeyCFj, .In = Only(PrefixRecallFlow), .Do = RecallFlowAmount},
    {.Key = KeyCFj, .In = Only(PrefixStoreFlow), .Do = StoreCashFlowAt},
    {.Key = KeyCFj, .In = Only(PrefixMantissa)},
    {.Key = KeyCFj, .In = AnyState, .Do = AppendCashFlow},
    // →M (CLEAR Σ), RM ("("), M+ (")").
    {.Key = KeyToM, .In = Shifted, .Do = ClearStatistics},
    {.Key = KeyToM, .In = Only(PrefixMantissa)},
    {.Key = KeyToM, .In = AnyState, .Do = StoreToMemory},
    {.Key = KeyRM, .In = Shifted, .Do = OpenParenthesisKey},
    {.Key = KeyRM, .In = Only(PrefixMantissa)},
    {.Key = KeyRM, .In = AnyState, .Do = RecallMemory},
    {.Key = KeyMPlus, .In = Shifted, .Do = CloseParenthesisKey},
    {.Key = KeyMPlus, .In = Only(PrefixMantissa)},
    {.Key = KeyMPlus, .In = AnyState, .Do = AddToMemory},
    // +/− (E when shifted) and ← (RND when shifted).
    {.Key = KeySign, .In = Shifted, .Do = StartExponent},
    {.Key = KeySign, .In = Only(PrefixMantissa)},
    {.Key = KeySign, .In = AnyState, .Do = ChangeSign},
    {.Key = KeyBackspace, .In = Only(PrefixExponent), .Do = ExponentBackspace, .Before = PrefixKept},
    {.Key = KeyBackspace, .In = Shifted, .Do = RoundKey},
    {.Key = KeyBackspace, .In = Only(PrefixMantissa)},
    {.Key = KeyBackspace, .In = AnyState, .Do = Backspace},
    // 7 8 9 and 4 5 6: statistics when shifted, the sums after STATS.
    {.Key = Key7, .In = Shifted, .Do = ShowMeans},
    {.Key = Key7, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister + 3>},
    {.Key = Key8, .In = Shifted, .Do = ShowSampleDeviations},
    {.Key = Key8, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister + 4>},
    {.Key = Key9, .In = Shifted, .Do = ShowPopulationDeviations},
    {.Key = Key9, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister + 5>},
    {.Key = Key4, .In = Shifted, .Do = ShowEstimateX},
    {.Key = Key4, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister>},
    {.Key = Key5, .In = Shifted, .Do = ShowEstimateY},
    {.Key = Key5, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister + 1>},
    {.Key = Key6, .In = Shifted, .Do = ShowWeightedMean},
    {.Key = Key6, .In = Only(PrefixStats), .Do = RecallSum<kStatCountRegister + 2>},
    // 1 2 3 and 0: eˣ, LN, n!; RCL SHIFT 1 and RCL SHIFT 0 only cancel.
    {.Key = Key1, .In = ShiftedNotRecall, .Do = Exponential},
    {.Key = Key1, .In = Only(PrefixRecallShift)},
    {.Key = Key2, .In = Shifted, .Do = NaturalLog},
    {.Key = Key3, .In = Shifted, .Do = Factorial},
    {.Key = Key0, .In = Only(PrefixRecallShift)},
    // Every digit key (000 and 00 count as 0) in the states its own rows do not list.
    {.Key = DigitKeys, .In = States({PrefixNone, PrefixConstant, PrefixFinancial, PrefixFinancialShift,
                                     PrefixAmortization}),
     .Do = AppendKeyDigits, .After = PrefixNone},
    {.Key = DigitKeys, .In = Only(PrefixStore), .Do = StoreKeyRegister},
    {.Key = DigitKeys, .In = Only(PrefixRecall), .Do = RecallKeyRegister},
    {.Key = DigitKeys, .In = Only(PrefixExponent), .Do = AppendKeyExponentDigits, .Before = PrefixKept},
    {.Key = DigitKeys, .In = Only(PrefixDisplay), .Do = SetKeyDisplayDigits},
    {.Key = DigitKeys, .In = Only(PrefixRecallFlow), .Do = RecallKeyFlow},
    {.Key = DigitKeys, .In = Only(PrefixStoreFlow), .Do = StoreKeyFlow},
    {.Key = DigitKeys, .In = Only(PrefixStoreAdd), .Do = StoreArithmeticKey<StoreOp::Add>},
    {.Key = DigitKeys, .In = Only(PrefixStoreSubtract), .Do = StoreArithmeticKey<StoreOp::Subtract>},
    {.Key = DigitKeys, .In = Only(PrefixStoreMultiply), .Do = StoreArithmeticKey<StoreOp::Multiply>},
    {.Key = DigitKeys, .In = Only(PrefixStoreDivide), .Do = StoreArithmeticKey<StoreOp::Divide>},
    {.Key = DigitKeys, .In = AnyState},
    // ÷ (1/x), × (yˣ), − (√x), + (x²): STO arithmetic after STO, the exponent's sign, the
    // skin's brightness after RCL SHIFT, stepping through the flows after RCL CF and STO CF.
    {.Key = KeyDivide, .In = Only(PrefixStore), .After = PrefixStoreDivide},
    {.Key = KeyDivide, .In = Shifted, .Do = ReciprocalKey},
    {.Key = KeyDivide, .In = Only(PrefixMantissa)},
    {.Key = KeyDivide, .In = AnyState, .Do = OperatorKey<kDivide>},
    {.Key = KeyMultiply, .In = Only(PrefixStore), .After = PrefixStoreMultiply},
    {.Key = KeyMultiply, .In = ShiftedNotRecall, .Do = OperatorKey<u'^'>},
    {.Key = KeyMultiply, .In = States({PrefixRecallShift, PrefixMantissa})},
    {.Key = KeyMultiply, .In = AnyState, .Do = OperatorKey<kTimes>},
    {.Key = KeyMinus, .In = Only(PrefixStore), .After = PrefixStoreSubtract},
    {.Key = KeyMinus, .In = ShiftedNotRecall, .Do = SquareRootKey},
    {.Key = KeyMinus, .In = Only(PrefixExponent), .Do = ExponentMinus, .Before = PrefixKept},
    {.Key = KeyMinus, .In = Only(PrefixRecallShift), .Do = DarkerSkin},
    {.Key = KeyMinus, .In = Only(PrefixRecallFlow), .Do = RecallPreviousFlow},
    {.Key = KeyMinus, .In = Only(PrefixStoreFlow), .Do = StorePreviousFlow},
    {.Key = KeyMinus, .In = Only(PrefixMantissa)},
    {.Key = KeyMinus, .In = AnyState, .Do = OperatorKey<kMinus>},
    {.Key = KeyPlus, .In = Only(PrefixStore), .After = PrefixStoreAdd},
    {.Key = KeyPlus, .In = ShiftedNotRecall, .Do = SquareKey},
    {.Key = KeyPlus, .In = Only(PrefixExponent), .Do = ExponentPlus, .Before = PrefixKept},
    {.Key = KeyPlus, .In = Only(PrefixRecallShift), .Do = BrighterSkin},
    {.Key = KeyPlus, .In = Only(PrefixRecallFlow), .Do = RecallNextFlow},
    {.Key = KeyPlus, .In = Only(PrefixStoreFlow), .Do = StoreNextFlow},
    {.Key = KeyPlus, .In = Only(PrefixMantissa)},
    {.Key = KeyPlus, .In = AnyState, .Do = OperatorKey<u'+'>},
    // SHIFT: joins RCL, STO and a financial result; a second SHIFT cancels.
    {.Key = KeyShift, .In = Only(PrefixRecall), .After = PrefixRecallShift},
    {.Key = KeyShift, .In = Only(PrefixStore), .After = PrefixStoreShift},
    {.Key = KeyShift, .In = Only(PrefixFinancial), .After = PrefixFinancialShift},
    {.Key = KeyShift, .In = Shifted | Only(PrefixMantissa)},
    {.Key = KeyShift, .In = AnyState, .After = PrefixShift},
    // STATS toggles.
    {.Key = KeyStats, .In = Only(PrefixStats)},
    {.Key = KeyStats, .In = AnyState, .After = PrefixStats},
    // CLR and CLEAR ALL.
    {.Key = KeyCLR, .In = Shifted, .Do = ClearAll},
    {.Key = KeyCLR, .In = AnyState, .Do = ClearCalculation},
    // OFF closes; RCL SHIFT OFF resets when the value is 10.
    {.Key = KeyOFF, .In = Only(PrefixNone), .Do = CloseCalculator},
    {.Key = KeyOFF, .In = Only(PrefixRecallShift), .Do = ResetOrClose},
    {.Key = KeyOFF, .In = AnyState},
    // ".": the tens of a flow number, the radix toggle, the radix point.
    {.Key = KeyPoint, .In = States({PrefixRecallFlow, PrefixStoreFlow}), .Do = MarkFlowTens, .Before = PrefixKept},
    {.Key = KeyPoint, .In = Only(PrefixExponent), .Before = PrefixKept},
    {.Key = KeyPoint, .In = Shifted, .Do = ToggleRadix},
    {.Key = KeyPoint, .In = States({PrefixDisplay, PrefixMantissa})},
    {.Key = KeyPoint, .In = AnyState, .Do = KeyRadixPoint},
    // =: the amortization figures, K set-up, display colours, DISP, the held mantissa.
    {.Key = KeyEquals, .In = Only(PrefixAmortization), .Do = ShowNextAmortFigure, .Before = PrefixKept},
    {.Key = KeyEquals, .In = Only(PrefixConstant), .Do = ConstantEquals},
    {.Key = KeyEquals, .In = Only(PrefixRecallShift), .Do = ApplyDisplayColours},
    {.Key = KeyEquals, .In = ShiftedNotRecall, .After = PrefixDisplay},
    {.Key = KeyEquals, .In = Only(PrefixMantissa), .Do = HoldMantissa, .Before = PrefixKept},
    {.Key = KeyEquals, .In = AnyState, .Do = Equals},
};

constexpr bool RuleMatches(const KeyRule& rule, int key, int32_t state) {
  return (rule.Key == key || (rule.Key == DigitKeys && IsDigitKey(key))) && Contains(rule.In, state);
}

// The rule of every key in every state, found once at compile time; a key and state that
// no rule covers stops the build.
using RuleIndex = std::array<std::array<uint16_t, kPrefixStateCount>, kKeyCount>;
constexpr RuleIndex BuildRuleIndex() {
  RuleIndex index{};
  for (int key = 0; key < kKeyCount; ++key) {
    for (int32_t state = 0; state < kPrefixStateCount; ++state) {
      size_t r = 0;
      while (r < std::size(kRules) && !RuleMatches(kRules[r], key, state)) ++r;
      if (r == std::size(kRules)) throw "a key has no rule for a prefix state";
      index[key][state] = static_cast<uint16_t>(r);
    }
  }
  return index;
}
constexpr RuleIndex kRuleIndex = BuildRuleIndex();

}  // namespace

const KeyRule& RuleFor(int key, int32_t prefixState) {
  static constexpr KeyRule kNoKey{.Key = -1, .In = AnyState, .Before = PrefixKept};
  if (key < 0 || key >= kKeyCount) return kNoKey;
  if (prefixState < 0 || prefixState >= kPrefixStateCount) prefixState = PrefixNone;
  return kRules[kRuleIndex[key][prefixState]];
}
