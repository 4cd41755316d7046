// How every operation reports its outcome: rounding of results, messages, labelled values,
// and the small entry helpers that turn a keyed number into the current value.
#pragma once

#include <string>

#include "engine/calc_state.h"
#include "engine/messages.h"

// Rounds to 12 significant digits (halves away from zero), clamps to ±1e300, sends tiny
// values and NaN/∞ to their documented replacements.
double NormalizeResult(double x);
// A result the formulas leave unrounded, kept inside the calculator's range: unchanged
// when finite and within ±1e300, else as NormalizeResult clamps it. Extreme inputs can
// overflow those formulas, and an infinite value must never become the current value.
double KeepInRange(double x);

void ShowError(CalcState& s, int code);
void ShowNotice(CalcState& s, int code);
// Makes v current and shows "label=value"; returns 1 for the labelled form, 0 when an
// operation is pending and the value is shown behind the expression instead.
int ShowLabeledValue(CalcState& s, int label, double v);
// The form of a labelled value that fits the display: the full text, "c...=value" or
// the bare value text.
std::u16string FitLabeledValue(const CalcState& s, const std::u16string& full, char16_t initial,
                               const std::u16string& value);
void RestoreDisplay(CalcState& s);
int FinishEntry(CalcState& s);
void ClearEntry(CalcState& s);
void ZeroEntry(CalcState& s);
void ResetEntryState(CalcState& s);
// The INPUT key: completes the calculation and keeps the value for a two-value operation.
void InputKey(CalcState& s);
// Shared tail of every operation producing a value: final, formatted, shown on the line.
void SetResult(CalcState& s, double v);
// True while an algebraic operation is pending.
bool CalculationPending(const CalcState& s);
