// A column of numbers pasted on the cash-flow page: each line read as a pasted number is,
// equal neighbours made one flow with its count, typed on the keypad as CFj and Nj, so the
// tape, undo and the display see exactly what those keys do.
#pragma once

#include <string>
#include <string_view>

#include "ui/calculator_view.h"

// The longest column a paste reads: more numbers than 20 flows of 99 can hold.
constexpr size_t kPastedFlowsLimit = 65536;

struct PastedFlows {
  bool Done = false;   // false: nothing changed, Message says why
  int Numbers = 0;     // numbers appended
  int Flows = 0;       // flows they made
  int Left = 0;        // numbers that did not fit in CF0..CF19
  std::string Message; // the confirmation or the refusal, one line
};

PastedFlows PasteFlows(CalculatorView& view, std::string_view text);
