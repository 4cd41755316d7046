// Business percentages: cost, price and the shared margin/markup register with its kind,
// and %CHG from an INPUT value or to zero. Every zero divisor is refused before any change.
#include "finance/business.h"

#include <cmath>

#include "calculator/evaluation.h"
#include "calculator/messages.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "numeric/rounded_sum.h"

namespace {

// The store form shared by the four pricing keys.
void StorePricing(CalcState& s, double& reg, int label) {
  // Leaving here keeps the register's old value, because reg is a reference into s.Business and is
  // written only after the entry has completed.
  if (!CompleteOrShowError(s)) return;
  reg = s.XValue;
  PrintTapeLabeled(s, s.XValue, label, TapeMark::Stored);
  ShowStoredValue(s, label, s.XValue);
}

}  // namespace

void StoreCost(CalcState& s) { StorePricing(s, s.Business.Cost, LabelCost); }

void StorePrice(CalcState& s) { StorePricing(s, s.Business.Price, LabelPrice); }

void StoreMargin(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  // The kind is stored with the number because ComputeCost and ComputePrice choose their formula
  // by it: for a cost of 75, a margin of 25 gives a price of 100, a markup of 25 gives 93.75.
  s.Business.MarginMarkupKind = KindMargin;
  s.Business.MarginMarkup = s.XValue;
  PrintTapeLabeled(s, s.XValue, LabelMargin, TapeMark::Stored);
  ShowStoredValue(s, LabelMargin, s.XValue);
}

void StoreMarkup(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  s.Business.MarginMarkupKind = KindMarkup;
  s.Business.MarginMarkup = s.XValue;
  PrintTapeLabeled(s, s.XValue, LabelMarkup, TapeMark::Stored);
  ShowStoredValue(s, LabelMarkup, s.XValue);
}

void RecallCost(CalcState& s) {
  PrintTapeLabeled(s, s.Business.Cost, LabelCost, TapeMark::Recalled);
  ShowStoredValue(s, LabelCost, s.Business.Cost);
}
void RecallPrice(CalcState& s) {
  PrintTapeLabeled(s, s.Business.Price, LabelPrice, TapeMark::Recalled);
  ShowStoredValue(s, LabelPrice, s.Business.Price);
}
// Neither this nor RecallMarkup reads or changes MarginMarkupKind; the label follows the key and
// the number is the shared register as it stands.
void RecallMargin(CalcState& s) {
  PrintTapeLabeled(s, s.Business.MarginMarkup, LabelMargin, TapeMark::Recalled);
  ShowStoredValue(s, LabelMargin, s.Business.MarginMarkup);
}
void RecallMarkup(CalcState& s) {
  PrintTapeLabeled(s, s.Business.MarginMarkup, LabelMarkup, TapeMark::Recalled);
  ShowStoredValue(s, LabelMarkup, s.Business.MarginMarkup);
}

void ComputeCost(CalcState& s) {
  BusinessBlock& b = s.Business;
  double cost;
  if (b.MarginMarkupKind == KindMargin) {
    // A margin is a share of the price, so nothing is divided here: price 100 and margin 25 give
    // 100 - 25 = 75.
    cost = NormalizeResult(SubtractRounded(b.Price, (b.Price * b.MarginMarkup) * 0.01));
  } else {
    // A markup just short of -100% rounds the divisor to zero as surely as -100% itself.
    double divisor = AddRounded(1.0, b.MarginMarkup * 0.01);
    if (b.MarginMarkup == -100.0 || divisor == 0) {
      ShowError(s, MsgInputsDivideByZero);
      return;
    }
    // Undoes the markup: price 125 and markup 25 give 125 / 1.25 = 100.
    cost = NormalizeResult(b.Price / divisor);
  }
  ShowComputedValue(s, b.Cost, LabelCost, cost);
}

void ComputePrice(CalcState& s) {
  BusinessBlock& b = s.Business;
  double price;
  // Any kind other than KindMargin counts as a markup, the same split that ComputeCost makes.
  if (b.MarginMarkupKind != KindMargin) {
    price = NormalizeResult(AddRounded(b.Cost, (b.Cost * b.MarginMarkup) * 0.01));
  } else {
    double divisor = SubtractRounded(1.0, b.MarginMarkup * 0.01);
    // The second test catches a margin so close to 100 that the rounded difference is zero. A
    // margin above 100 passes and gives a negative price: cost 75 at 150 gives 75 / -0.5 = -150.
    if (b.MarginMarkup == 100.0 || divisor == 0) {
      ShowError(s, MsgInputsDivideByZero);
      return;
    }
    price = NormalizeResult(b.Cost / divisor);
  }
  ShowComputedValue(s, b.Price, LabelPrice, price);
}

void ComputeMargin(CalcState& s) {
  BusinessBlock& b = s.Business;
  // Tested before the kind changes, so a refusal leaves the shared percentage and its kind
  // matching.
  if (b.Price == 0) {
    ShowError(s, MsgInputsDivideByZero);
    return;
  }
  b.MarginMarkupKind = KindMargin;
  ShowComputedValue(s, b.MarginMarkup, LabelMargin,
               NormalizeResult(SubtractRounded(b.Price, b.Cost) / b.Price * 100.0));
}

void ComputeMarkup(CalcState& s) {
  BusinessBlock& b = s.Business;
  if (b.Cost == 0) {
    ShowError(s, MsgInputsDivideByZero);
    return;
  }
  b.MarginMarkupKind = KindMarkup;
  // Cost 75 and price 100 give 25 / 75 * 100, rounded to 33.3333333333; ComputeMargin divides the
  // same 25 by the price and gets 25.
  ShowComputedValue(s, b.MarginMarkup, LabelMarkup,
               NormalizeResult(SubtractRounded(b.Price, b.Cost) / b.Cost * 100.0));
}

void PercentChange(CalcState& s) {
  if (!CompleteOrShowError(s)) return;
  double result;
  if (s.InputPending) {
    double oldValue = s.InputValue;
    if (oldValue == 0) {
      ShowError(s, MsgInputsDivideByZero);
      return;
    }
    // From 80 to 100 this gives 25. The divisor keeps its sign, so from -80 to 100 it gives -225.
    result = NormalizeResult((s.XValue - oldValue) / oldValue * 100.0);
  } else {
    // The result below is constant, but the value shown is still the base of the change, so zero
    // is refused here too.
    if (s.XValue == 0) {
      ShowError(s, MsgInputsDivideByZero);
      return;
    }
    result = -100.0;  // from the value shown down to zero
  }
  // Reached only on success: a refusal above leaves the INPUT value pending.
  s.InputPending = 0;
  // ShowLabeledValue applies KeepInRange itself, so the tape and the display get the same number.
  PrintTapeLabeled(s, KeepInRange(result), LabelChange, TapeMark::Computed);
  ShowLabeledValue(s, LabelChange, result);
}
