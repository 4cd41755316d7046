// Storage registers R0..R9, the memory register M and the STATS recall of the sums.
#include "calculator/registers.h"

#include "calculator/evaluation.h"
#include "calculator/number_entry.h"
#include "calculator/number_format.h"
#include "calculator/result.h"
#include "calculator/tape.h"
#include "calculator/text.h"
#include "numeric/rounded_sum.h"

namespace {

// The value a store operation takes: the keyed or shown number, or right after an
// operator the pending left operand. False when there is nothing to store.
bool ValueToStore(CalcState& s, double& v) {
  FinishEntry(s);
  if (!s.NumberText.empty()) {
    v = s.XValue;
    return true;
  }
  if (!s.ValueStack.empty()) {
    v = s.ValueStack.back();
    return true;
  }
  return false;
}

double& Register(CalcState& s, int index) { return s.Registers.StorageRegisters[index]; }

// A register as the tape names it: 0..9, M, or the statistics sum it holds.
std::string RegisterName(int index) {
  static constexpr const char* kSums[] = {"n", "\u03A3x", "\u03A3y", "\u03A3x\u00B2", "\u03A3y\u00B2", "\u03A3xy"};
  if (index == kMemoryRegister) return "M";
  if (index > kMemoryRegister && index < kRegisterCount) return kSums[index - kStatCountRegister];
  return std::to_string(index);
}

}  // namespace

void StoreRegister(CalcState& s, int index) {
  double v;
  if (!ValueToStore(s, v)) return;
  Register(s, index) = v;
  PrintTape(s, v, "STO " + RegisterName(index));
}

void RecallRegister(CalcState& s, int index) {
  FinishEntry(s);
  s.XValue = Register(s, index);
  s.NumberText = FormatNumber(s, s.XValue);
  PrintTape(s, s.XValue, "RCL " + RegisterName(index));
}

void StoreArithmetic(CalcState& s, int index, StoreOp op) {
  s.Mode.PrefixState = PrefixNone;
  double v;
  if (!ValueToStore(s, v)) return;
  double& r = Register(s, index);
  switch (op) {
    case StoreOp::Add:
      r = NormalizeResult(AddRounded(r, v));
      break;
    case StoreOp::Subtract:
      r = NormalizeResult(SubtractRounded(r, v));
      break;
    case StoreOp::Multiply:
      r = NormalizeResult(r * v);
      break;
    case StoreOp::Divide:
      if (v == 0) {
        ShowError(s, r != 0 ? MsgDivideByZero : MsgZeroDivZero);
        return;
      }
      r = NormalizeResult(r / v);
      break;
  }
  static constexpr const char* kOps[] = {"STO+ ", "STO\u2212 ", "STO\u00D7 ", "STO\u00F7 "};
  PrintTape(s, v, kOps[static_cast<int>(op)] + RegisterName(index));
  RefreshDisplayLine(s);
}

void StoreToMemory(CalcState& s) {
  StoreRegister(s, kMemoryRegister);
  ShowLabeledValue(s, LabelMemory, Register(s, kMemoryRegister));
}

void RecallMemory(CalcState& s) {
  PrintTape(s, Register(s, kMemoryRegister), "RCL M");
  ShowLabeledValue(s, LabelMemory, Register(s, kMemoryRegister));
}

void AddToMemory(CalcState& s) {
  double v;
  if (ValueToStore(s, v)) {
    double& m = Register(s, kMemoryRegister);
    m = NormalizeResult(m + v);
    PrintTape(s, v, "M+");
  }
  RefreshDisplayLine(s);
}

void RecallStatSum(CalcState& s, int index) {
  s.Mode.EntryStatus = EntryFinal;
  RecallRegister(s, index);
  RefreshDisplayLine(s);
}
