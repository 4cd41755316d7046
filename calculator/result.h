// How every operation reports its outcome: messages, labelled values, the display restored
// after a message, and the plain result made current.
#pragma once

#include <string>

#include "calculator/calc_state.h"
#include "calculator/messages.h"
#include "numeric/rounding.h"

void ShowError(CalcState& s, MessageCode code);
// An error in words of the program's own, beyond the fixed messages (a refused paste).
void ShowErrorText(CalcState& s, std::u16string_view text);
void ShowNotice(CalcState& s, MessageCode code);
// A notice of the program around the calculator, in its own words (not on the tape).
void ShowNoticeText(CalcState& s, std::u16string_view text);
// Makes v current and shows "label=value"; returns 1 for the labelled form, 0 when an
// operation is pending and the value is shown behind the expression instead.
int ShowLabeledValue(CalcState& s, int label, double v);
// A financial register stored or recalled: its labelled value, then PrefixFinancial when
// the label is shown, so that the next register key computes; PrefixNone when the value
// is shown behind a pending expression.
void ShowStoredValue(CalcState& s, int label, double v);
// A financial register computed: v kept in range (a negated zero made 0), stored in reg
// and shown with its label. The key sets PrefixFinancial afterwards, labelled or not.
void ShowComputedValue(CalcState& s, double& reg, int label, double v);
// The form of a labelled value that fits the display: the full text, "c...=value" or
// the bare value text.
std::u16string FitLabeledValue(const CalcState& s, const std::u16string& full, char16_t initial,
                               const std::u16string& value);
void RestoreDisplay(CalcState& s);
// Shared tail of every operation producing a value: final, formatted, shown on the line.
void SetResult(CalcState& s, double v);
