// How every operation reports its outcome: messages, labelled values, the display restored
// after a message, and the plain result made current.
#include "calculator/result.h"

#include "calculator/evaluation.h"
#include "calculator/host.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/tape.h"
#include "calculator/text.h"

namespace {

// Reports outcomes through MessageText and the entry status. A message finishes the keyed number
// before it sets its own status, because FinishEntry acts only under EntryKeying; the number then
// survives in XValue, from which RestoreDisplay formats it again. Values become XValue and
// NumberText themselves, and carry a label only when no calculation is pending. Errors also go to
// the tape, notices do not.
void ShowMessage(CalcState& s, MessageCode code, int status) {
  FinishEntry(s);
  s.MessageText = std::u16string(MessageTextOf(code));
  s.Mode.EntryStatus = status;
  s.Mode.PrefixState = PrefixNone;
}

}  // namespace

// An error prints as the display says it, marked so on the tape whatever its wording.
void PrintError(CalcState& s, std::u16string_view text) {
  std::string line = ToUtf8(text);
  if (!line.starts_with("error: ")) line = "error: " + line;
  PrintTapeNote(s, line);
}

void ShowError(CalcState& s, MessageCode code) {
  ShowMessage(s, code, EntryError);
  PrintError(s, s.MessageText);
}

void ShowErrorText(CalcState& s, std::u16string_view text) {
  ShowMessage(s, MsgNone, EntryError);
  // The text passed in must not be a view of MessageText, which ShowMessage has already replaced
  // by now.
  s.MessageText = std::u16string(text);
  PrintError(s, s.MessageText);
}

void ShowNotice(CalcState& s, MessageCode code) { ShowMessage(s, code, EntryNotice); }

void ShowNoticeText(CalcState& s, std::u16string_view text) {
  ShowMessage(s, MsgNone, EntryNotice);
  s.MessageText = std::u16string(text);
}

int ShowLabeledValue(CalcState& s, int label, double v) {
  v = KeepInRange(v);
  FinishEntry(s);
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = v;
  s.NumberText = FormatNumber(s, v);
  if (CalculationPending(s)) {
    RefreshDisplayLine(s);
    return 0;
  }
  std::u16string name(RegisterLabel(label));
  std::u16string full = name + u"=" + s.NumberText;
  s.MessageText = FitLabeledValue(s, full, name.empty() ? u'?' : name[0], s.NumberText);
  return 1;
}

void ShowStoredValue(CalcState& s, int label, double v) {
  s.Mode.PrefixState = ShowLabeledValue(s, label, v) ? PrefixFinancial : PrefixNone;
}

void ShowComputedValue(CalcState& s, double& reg, int label, double v) {
  v = KeepInRange(v) + 0.0;  // the formulas negate their sums: a negated zero must not stay -0
  reg = v;
  PrintTapeLabeled(s, v, label, TapeMark::Computed);
  ShowLabeledValue(s, label, v);
}

std::u16string FitLabeledValue(const CalcState& s, const std::u16string& full, char16_t initial,
                               const std::u16string& value) {
  int w = HostDisplayWidth(s);
  // The full text must leave one unit of width free, but the short form may fill it: at w = 100
  // both measure up to 99 and 100. The bare value is returned unmeasured.
  if (HostTextWidth(s, full) <= w - 1) return full;
  std::u16string shortText = std::u16string(1, initial) + u"...=" + value;
  if (HostTextWidth(s, shortText) <= w) return shortText;
  return value;
}

void RestoreDisplay(CalcState& s) {
  // Without number text keying resumes at the next operand; if the expression is empty too,
  // RefreshDisplayLine supplies a formatted 0 and sets EntryFinal.
  if (s.NumberText.empty()) {
    s.Mode.EntryStatus = EntryKeying;
  } else {
    s.NumberText = FormatNumber(s, s.XValue);
    s.Mode.EntryStatus = EntryFinal;
  }
  RefreshDisplayLine(s);
}

void SetResult(CalcState& s, double v) {
  v = NormalizeResult(v);
  // Must precede the refresh: under EntryKeying, FormatKeyedNumber would group the already
  // formatted text again.
  s.Mode.EntryStatus = EntryFinal;
  s.XValue = v;
  s.NumberText = FormatNumber(s, v);
  RefreshDisplayLine(s);
}
