// Any sequence of key touches, lifts, timer ticks, interrupted searches, undo and redo must
// keep the calculator inside its limits: each byte is one token. The calculator runs headless with
// the display font's fixed widths, as the core's tests do, so thousands of inputs run a
// second.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "calculator/number_entry.h"
#include "keypad/key_session.h"

constexpr size_t kLongestInput = 200;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Up to 200 keys: a list of twenty flows with their counts takes about 120, and registers
  // full of long numbers are the state-file target's. Longer inputs cost time, not reach:
  // in three-minute runs, inputs of up to 200 keys covered more code than inputs of up to
  // 400, at nearly twice the rate. `make fuzz` gives the same limit as -max_len.
  if (size > kLongestInput) return 0;
  KeySession session;
  session.State().Solver.RunsInline = true;  // no keypad to keep live: no thread per search
  for (size_t i = 0; i < size; ++i) {
    KeyToken token;
    int key = data[i] % 42;
    switch (data[i] / 42) {  // 0..6
      case 0:
      case 1:
      case 2:
        token = {KeyToken::Tap, key, "key"};
        break;
      case 3:
        token = {KeyToken::Down, key, "down"};
        break;
      case 4:
        token = {KeyToken::NoWaitTap, key, "nowait"};
        break;
      case 5:
        token = {KeyToken::Up, -1, "up"};
        break;
      default:  // 252..255
        token = data[i] < 254 ? KeyToken(KeyToken::Tick, -1, "tick")
                              : KeyToken(data[i] == 254 ? KeyToken::Undo : KeyToken::Redo, -1, "step");
        break;
    }
    if (!session.Run(token)) break;
    const CalcState& s = session.State();
    if (!std::isfinite(s.XValue) && s.Mode.EntryStatus != 0) std::abort();
    if (s.ExpressionText.size() >= 300 || s.NumberText.size() > kNumberTextLimit) std::abort();
  }
  session.Finish();
  return 0;
}
