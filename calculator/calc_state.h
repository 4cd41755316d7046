// The one record that holds every piece of calculator state: the four stored records laid
// out as the state file holds them, and the transient fields of a running calculator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "calculator/host.h"
#include "calculator/stat_points.h"
#include "calculator/tape.h"
#include "numeric/compensated_sum.h"
#include "numeric/interruptible_worker.h"

// ---- Stored records: laid out byte for byte as the 680-byte state file holds them. ----

struct ModeBlock {
  int32_t PrefixState;          // pending keypad prefix 0..19
  int32_t RadixComma;           // 0: radix "." grouping ","; 1: radix "," grouping "."
  int32_t EntryStatus;          // what the display line holds, 0..4
  int32_t Reserved12;           // written as 0, ignored on reading
  int32_t EndMode;              // 1: payments at the end of the period; 0: at the beginning
  int32_t DisplayDigits;        // decimal places shown, 0..9
  int32_t SkinVariant;          // row of the skin image table, 0 or 1
  int32_t SkinBrightness;       // added to every colour channel of the skin, -30..30
  int32_t Reserved32;           // set to 0 by the mode reset, otherwise unused
  int32_t TwoVariableData;      // 1 once a statistics point took its x from INPUT
  double PaymentsPerYear;       // P/YR, a whole number 1..999
  double Reserved48;            // set to 1.0 by the mode reset, otherwise unused
  uint32_t DisplayTextColour;   // 0x00BBGGRR of the display line text
  uint32_t AnnunciatorColour;   // 0x00BBGGRR of the annunciator texts
  uint32_t CursorColour;        // 0x00BBGGRR of the entry cursor block
  uint8_t Reserved68[4];        // never set by the program
};

constexpr int kRegisterCount = 17;
constexpr int kMemoryRegister = 10;
constexpr int kStatCountRegister = 11;  // n, then Σx, Σy, Σx², Σy², Σxy

struct RegisterBlock {
  double StorageRegisters[kRegisterCount];  // R0..R9, M, then the six statistics sums
};

// BusinessBlock::MarginMarkupKind: which of the two the shared register holds.
enum MarginMarkupKindValue : int32_t {
  KindMargin = 0,
  KindMarkup = 1,
  KindNeither = 2,  // after a reset; the formulas treat it as a markup
};

struct BusinessBlock {
  double Cost;                  // CST
  double Price;                 // PRC
  double MarginMarkup;          // MAR% or MU% in percent, one register for both
  int32_t MarginMarkupKind;     // a MarginMarkupKindValue
  uint8_t Reserved28[4];        // never set by the program
};

constexpr int kFlowSlots = 21;  // CF0..CF20; entry 20 belongs to the layout only
constexpr int kFlowCount = 20;  // flows the list really uses

// FinanceBlock::AmortStep: what the = key shows next after an amortization header.
enum AmortStepValue : int32_t {
  AmortNextPrincipal = 0,
  AmortNextInterest = 1,
  AmortNextBalance = 2,
  AmortNextHeader = 3,
};

struct FinanceBlock {
  double N;                     // number of payment periods
  double IYr;                   // nominal annual rate in percent (also NOM% and IRR/YR)
  double PV;                    // present value (also the NPV result)
  double PMT;                   // payment per period
  double FV;                    // future value
  double EffPct;                // effective annual rate in percent; no reset touches it
  double AmortCount;            // periods in the current amortization group
  double AmortInterest;         // interest over the group, with the sign of PMT
  double AmortPrincipal;        // principal over the group
  double AmortBalance;          // balance after the group (before: the starting balance)
  double AmortFirst;            // first period of the group; 0 when none yet
  int32_t AmortStep;            // an AmortStepValue: the figure the = key shows next
  uint8_t Reserved92[4];        // never set by the program
  double FlowAmounts[kFlowSlots];  // CF0..CF20
  double FlowCounts[kFlowSlots];   // N0..N20
  int32_t FlowIndex;            // current cash flow 0..19; -1 for the empty list
  uint8_t Reserved436[4];       // never set by the program
};

static_assert(sizeof(ModeBlock) == 72);
static_assert(offsetof(ModeBlock, EntryStatus) == 8);
static_assert(offsetof(ModeBlock, EndMode) == 16);
static_assert(offsetof(ModeBlock, TwoVariableData) == 36);
static_assert(offsetof(ModeBlock, PaymentsPerYear) == 40);
static_assert(offsetof(ModeBlock, Reserved48) == 48);
static_assert(offsetof(ModeBlock, DisplayTextColour) == 56);
static_assert(offsetof(ModeBlock, CursorColour) == 64);
static_assert(offsetof(ModeBlock, Reserved68) == 68);
static_assert(sizeof(RegisterBlock) == 136);
static_assert(sizeof(BusinessBlock) == 32);
static_assert(offsetof(BusinessBlock, MarginMarkupKind) == 24);
static_assert(offsetof(BusinessBlock, Reserved28) == 28);
static_assert(sizeof(FinanceBlock) == 440);
static_assert(offsetof(FinanceBlock, EffPct) == 40);
static_assert(offsetof(FinanceBlock, AmortCount) == 48);
static_assert(offsetof(FinanceBlock, AmortFirst) == 80);
static_assert(offsetof(FinanceBlock, AmortStep) == 88);
static_assert(offsetof(FinanceBlock, Reserved92) == 92);
static_assert(offsetof(FinanceBlock, FlowAmounts) == 96);
static_assert(offsetof(FinanceBlock, FlowCounts) == 264);
static_assert(offsetof(FinanceBlock, FlowIndex) == 432);
static_assert(offsetof(FinanceBlock, Reserved436) == 436);

// ---- Prefix states, entry states, small shared records. ----

enum PrefixStateValue : int32_t {
  PrefixNone = 0,
  PrefixShift = 1,
  PrefixStore = 2,
  PrefixRecall = 3,
  PrefixExponent = 4,
  PrefixDisplay = 5,
  PrefixMantissa = 6,
  PrefixConstant = 7,
  PrefixRecallShift = 8,
  PrefixFinancial = 9,
  PrefixFinancialShift = 10,
  PrefixRecallFlow = 11,
  PrefixStoreFlow = 12,
  PrefixStoreShift = 13,
  PrefixAmortization = 14,
  PrefixStoreAdd = 15,
  PrefixStoreSubtract = 16,
  PrefixStoreMultiply = 17,
  PrefixStoreDivide = 18,
  PrefixStats = 19,
};
constexpr int kPrefixStateCount = 20;

enum EntryStatusValue : int32_t {
  EntryKeying = 0,        // a number is being keyed (or awaited after an operator)
  EntryFinal = 1,         // NumberText holds the formatted XValue
  EntryError = 2,         // an error message is shown
  EntryNotice = 3,        // a notice is shown
  EntryTimedMessage = 4,  // the payment-mode reminder is shown for a second
};

// ConstantRecord::Mode. K lights in the two constant modes.
enum ConstantModeValue : int32_t {
  ConstantOff = 0,           // no constant
  ConstantPercentTaken = 1,  // a percent was just taken: K = makes it a percent constant
  ConstantPercent = 2,       // the percent constant
  ConstantOperator = 3,      // the operator and operand constant
};

struct ConstantRecord {
  char16_t Operator[2];   // remembered operator and its terminator
  double Operand;         // remembered operand
  int32_t Mode;           // a ConstantModeValue
};

// StatPair::PairMode. STAT lights while a partner is available for SWAP.
enum PairModeValue : int32_t {
  PairNone = 0,         // no statistics result shown
  PairSingle = 1,       // a statistics result without a partner
  PairWithPartner = 2,  // SWAP shows OtherValue
};

struct StatPair {
  double OtherValue;      // the partner of the statistics result shown
  int32_t PairMode;       // a PairModeValue
  int32_t ShownLabel;     // label index of the value shown
  int32_t OtherLabel;     // label index of OtherValue
};

// The statistics data's sums shifted by its first point, (x0, y0): Σ(x − x0), Σ(y − y0),
// Σ(x − x0)², Σ(y − y0)² and Σ(x − x0)(y − y0), in full double precision with compensated
// addition. The registers keep the six sums as they are defined (squares rounded to twelve
// digits), and differences of those cancel the digits of data far from 0 (1000000001,
// 1000000002, 1000000003 would have no spread at all); the results are worked out from
// these instead, as long as they describe the registers: Registers holds n, Σx, Σy, Σx²,
// Σy², Σxy as they stood when these were last brought up to date. A state file from
// elsewhere, or a sum changed any other way, breaks that match.
constexpr int kStatSumCount = 6;
struct StatShift {
  double X0 = 0.0;
  double Y0 = 0.0;
  CompensatedSum Dx;
  CompensatedSum Dy;
  CompensatedSum Dxx;
  CompensatedSum Dyy;
  CompensatedSum Dxy;
  double Registers[kStatSumCount] = {};
};

// ---- The calculator state. ----

struct IrrRecord {
  bool Found = false;
  double IYr = 0.0;
  double Amounts[kFlowSlots] = {};
  double Counts[kFlowSlots] = {};
  int32_t FlowIndex = -1;
  double PaymentsPerYear = 0.0;
};

// Everything the calculator knows, as plain values that copy: the stored records and the
// calculation in progress. A copy is a snapshot the calculator can be put back to (undo).
struct CalcValues {
  // Stored records (the state file).
  ModeBlock Mode{};
  RegisterBlock Registers{};
  BusinessBlock Business{};
  FinanceBlock Finance{};

  // Current value and texts.
  double XValue = 0.0;              // the current value
  std::u16string NumberText;        // keyed characters, or the formatted XValue
  std::u16string ExpressionText;    // the pending expression, below 300 characters
  std::u16string MessageText;       // the display line

  // Number entry.
  int32_t NegativeEntry = 0;        // the keyed number is negative
  int32_t ExponentEntry = 0;        // an "E" has been keyed
  int32_t FractionDigits = -1;      // digits after the point; -1 before a point
  int32_t EntryDigits = 0;          // mantissa digits (exponent characters after "E")
  int32_t SavedEntryDigits = 0;     // mantissa digit count kept while the exponent is keyed

  // Keypad.
  int32_t PressedRow = 0;           // row 0..6 of the key last touched
  int32_t PressedColumn = 0;        // column 0..5 of the key last touched

  // Shared small records.
  ConstantRecord Constant{};        // the K constant and the percent memory
  double InputValue = 0.0;          // value saved by INPUT
  int32_t InputPending = 0;         // INPUT value waiting to be used
  StatPair Pair{};                  // statistics result with a partner for SWAP

  // Algebraic evaluation: oldest entries first.
  std::vector<char16_t> OperatorStack;  // "+", "−", "×", "÷", "^" or "("
  std::vector<double> ValueStack;       // pending left operands

  // The statistics sums shifted by the first point, beside the registers' (undo keeps both).
  StatShift Shift{};
  // The points entered with Σ+ and Σ−, the newest kStatPointLimit (beside the state file).
  StatPointList Points;

  // Cash flows, solver, timed message.
  int32_t IndexTensPending = 0;     // "." in RCL CF / STO CF: next digit selects 10..19
  double SolverGuess = 0.0;         // start of the next rate search, percent per period
  int32_t TimedMessageDone = 0;     // the current timed message has ended
  int32_t PeriodOffsets[kFlowCount] = {};  // periods before each cash-flow group
};

// The running calculator: its values, and what belongs to the run alone (the held keys,
// the worker thread, the outside world).
struct CalcState : CalcValues {
  // Held mantissa: the 12 digits stay on the line for a second after = is lifted.
  int32_t MantissaHeld = 0;         // the one-second timer will end the hold
  std::vector<int16_t> HeldKeys;    // touches (KeyIndex) and lifts (-1) made meanwhile

  // The worker thread (one job at a time) and what its job hands back to the UI thread.
  InterruptibleWorker Solver;                   // InterruptRequested lives here
  std::function<void(CalcState&)> PendingPost;  // the finished job's values, not yet posted

  Host host;                        // the outside world

  // What a printing calculator would have printed so far (kept apart from undo).
  TapeRecord Tape;
  // The last IRR/YR found and the list it was found for: the cash-flow page shows it while
  // the list, its count and P/YR are still those.
  IrrRecord LastIrr;

  CalcState() = default;
  CalcState(const CalcState&) = delete;
  CalcState& operator=(const CalcState&) = delete;
};

// Starts a fresh calculator as a first start without a state file would: every stored
// field at its default, the transient fields cleared, 0 on the display.
void InitCalculator(CalcState& s);
