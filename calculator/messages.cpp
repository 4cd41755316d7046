// The fixed message texts and register labels of the display, indexed by their codes.
#include "calculator/messages.h"

namespace {

// Holds two constant tables, one of message texts and one of register labels, and returns a text
// by its position in them. Each row also carries its own code, which the lookups never read; it
// exists so that compile-time checks can prove that position and code agree. Lookups can then
// index directly instead of searching, and they answer an out-of-range number with an empty view.
struct MessageRow {
  int Code;
  std::u16string_view Text;
};

// The explicit size makes a surplus row a compile error. A missing row would leave a zeroed one at
// the end, whose code 0 fails MessagesInOrder.
constexpr MessageRow kMessages[kMessageCount] = {
    {.Code = MsgNone, .Text = u""},
    {.Code = MsgInterrupted, .Text = u"interrupted"},
    {.Code = MsgNoSolution, .Text = u"no solution"},
    {.Code = MsgCalculating, .Text = u"calculating..."},
    {.Code = MsgInvalidInput, .Text = u"invalid input"},
    {.Code = MsgLogNegative, .Text = u"error: logarithm(neg)"},
    {.Code = MsgLogZero, .Text = u"error: logarithm(0)"},
    {.Code = MsgNegPowNonInteger, .Text = u"error: neg^noninteger"},
    {.Code = MsgSqrtNegative, .Text = u"error: sqrt(neg)"},
    {.Code = MsgZeroPowNegative, .Text = u"error: 0^neg"},
    {.Code = MsgZeroDivZero, .Text = u"error: 0\u00F70"},
    {.Code = MsgZeroPowZero, .Text = u"error: 0^0"},
    {.Code = MsgDivideByZero, .Text = u"error: \u00F70"},
    {.Code = MsgInputsDivideByZero, .Text = u"inputs caused \u00F70"},
    {.Code = MsgInsufficientMemory, .Text = u"insufficient memory"},
    {.Code = MsgPeriodicRate, .Text = u"periodic int. <= -100%"},
    {.Code = MsgInvalidN, .Text = u"invalid n"},
    {.Code = MsgCalculatorReset, .Text = u"calculator reset"},
    {.Code = MsgManyOrNoSolutions, .Text = u"many or no solutions"},
    {.Code = MsgFactorial, .Text = u"n! n<0 or n noninteger"},
    {.Code = MsgEmptyList, .Text = u"empty list"},
    {.Code = MsgStatistics, .Text = u"error: statistics"},
    {.Code = MsgTooManyFlows, .Text = u"#cashflows > 20"},
};

// Index serves only the order check; RegisterLabel goes by position.
struct LabelRow {
  int Index;
  std::u16string_view Text;
};

// A new label needs its enum value, a row at the same position and a larger kLabelCount together.
constexpr LabelRow kLabels[kLabelCount] = {
    {.Index = LabelN, .Text = u"n"},
    {.Index = LabelIYr, .Text = u"i/yr"},
    {.Index = LabelNom, .Text = u"nom%"},
    {.Index = LabelPV, .Text = u"pv"},
    {.Index = LabelEff, .Text = u"eff%"},
    {.Index = LabelPMT, .Text = u"pmt"},
    {.Index = LabelPYr, .Text = u"p/yr"},
    {.Index = LabelFV, .Text = u"fv"},
    {.Index = LabelChange, .Text = u"%chg"},
    {.Index = LabelCost, .Text = u"cst"},
    {.Index = LabelIrr, .Text = u"irr/yr"},
    {.Index = LabelPrice, .Text = u"prc"},
    {.Index = LabelNpv, .Text = u"npv"},
    {.Index = LabelMargin, .Text = u"mar%"},
    {.Index = LabelMarkup, .Text = u"mu%"},
    {.Index = LabelMemory, .Text = u"mem"},
    {.Index = LabelXBar, .Text = u"xbar"},
    {.Index = LabelYBar, .Text = u"ybar"},
    {.Index = LabelSx, .Text = u"sx"},
    {.Index = LabelSy, .Text = u"sy"},
    {.Index = LabelSigmaX, .Text = u"\u03C3x"},
    {.Index = LabelSigmaY, .Text = u"\u03C3y"},
    {.Index = LabelXEst, .Text = u"xest"},
    {.Index = LabelR, .Text = u"r"},
    {.Index = LabelYEst, .Text = u"yest"},
    {.Index = LabelM, .Text = u"m"},
    {.Index = LabelXw, .Text = u"xw"},
    {.Index = LabelYears, .Text = u"\u00D7p/yr"},
    {.Index = LabelInt, .Text = u"int"},
    {.Index = LabelPrin, .Text = u"prin"},
    {.Index = LabelBal, .Text = u"bal"},
};

// Swapping the rows for codes 2 and 3 would put code 3 at position 2 and return false.
constexpr bool MessagesInOrder() {
  for (int i = 0; i < kMessageCount; ++i) {
    if (kMessages[i].Code != i) return false;
  }
  return true;
}

constexpr bool LabelsInOrder() {
  for (int i = 0; i < kLabelCount; ++i) {
    if (kLabels[i].Index != i) return false;
  }
  return true;
}

// These stop the build, so a misplaced row cannot show the wrong text at run time.
static_assert(MessagesInOrder(), "message rows must be in code order");
static_assert(LabelsInOrder(), "label rows must be in index order");

}  // namespace

// The enum's underlying type is int, so a value such as -1 or 23 can arrive and both bounds are
// tested. MsgNone gives an empty text too, so emptiness alone does not reveal a bad code.
std::u16string_view MessageTextOf(MessageCode code) {
  return code >= 0 && code < kMessageCount ? kMessages[code].Text : std::u16string_view{};
}

std::u16string_view RegisterLabel(int index) {
  // The view refers to a string literal, so it stays valid for the whole run and callers may keep
  // it.
  return index >= 0 && index < kLabelCount ? kLabels[index].Text : std::u16string_view{};
}
