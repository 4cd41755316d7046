// Any pasted text, as a number (Ctrl+V) or a column of flows (Ctrl+Shift+V): it is typed
// as keys of the keypad or refused with a one-line reason that changes nothing, and bytes
// that are no UTF-8 are never typed. The first byte chooses the radix setting and the kind
// of paste; the calculator may have a calculation pending or a list half full first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "keypad/key_session.h"
#include "keypad/key_table.h"
#include "keypad/pasted_column.h"
#include "keypad/pasted_number.h"
#include "text/utf8.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t how = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool radixComma = (how & 1) != 0;

  const PastedNumber number = ReadPastedNumber(text, radixComma);
  Check(number.Keys.empty() != number.Refusal.empty());
  Check(number.Refusal.find('\n') == std::string::npos);
  if (!number.Keys.empty()) Check(IsUtf8(text) && text.size() <= kPasteLimit);
  for (const KeyChord& k : number.Keys) Check(k.Key >= 0 && k.Key < kKeyCount);

  const PastedColumn column = ReadPastedColumn(text, radixComma, (how >> 1) % 21);
  Check(column.Refusal.empty() == !column.Groups.empty());
  for (const FlowGroup& g : column.Groups) Check(g.First < column.Numbers.size() && g.Count >= 1 && g.Count <= 99);

  // Through the session, as the window pastes: what is refused leaves the calculator's
  // registers and list as they were.
  KeySession session;
  session.State().Solver.RunsInline = true;
  if (how & 2) session.Run(KeyToken(KeyToken::Tap, Key7, "7"));
  if (how & 4) session.Run(KeyToken(KeyToken::Tap, KeyPlus, "+"));
  const RegisterBlock registers = session.State().Registers;
  const FinanceBlock finance = session.State().Finance;
  bool done = false;
  if (how & 16) {
    const size_t listed = session.State().Points.Size();
    done = session.PastePoints(text).Done;
    if (!done) Check(session.State().Points.Size() == listed);
  } else if (how & 8) {
    done = session.PasteFlows(text).Done;
    Check(session.State().Finance.FlowIndex < kFlowCount);
  } else {
    done = session.Paste(text);
  }
  if (!done) {
    Check(std::memcmp(&registers, &session.State().Registers, sizeof registers) == 0);
    Check(std::memcmp(&finance, &session.State().Finance, sizeof finance) == 0);
  }
  if (session.History().UndoSteps() > 0) session.Undo();
  session.Finish();
  return 0;
}
