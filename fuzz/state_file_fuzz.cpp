// Any bytes as the state file, then a key sequence that touches every stored table: no
// sanitizer report, and what is saved afterwards reads back as the same records. The bytes
// go through the same decoding and clean-up as a file read at start-up, in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/state_codec.h"
#include "calculator/resets.h"
#include "keypad/key_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const sequences[] = {
      "RCL 1 + RCL 2 = SHIFT 7 SHIFT 8 SHIFT 9 1 SHIFT 4 1 SHIFT 5 SHIFT 6",
      "RCL CFJ + RCL CFJ - RCL SHIFT CFJ 5 CFJ 3 SHIFT CFJ SHIFT PRC",
      "RCL SHIFT N RCL SHIFT PMT RCL SHIFT PV RCL SHIFT I/YR RCL MU RCL MAR CST",
      "1 SHIFT FV = = = = RCL SHIFT FV",
      "10 RCL SHIFT + RCL SHIFT = SHIFT CLR tick 2 SHIFT . 1234.5",
  };
  KeySession session;
  session.State().Solver.RunsInline = true;  // no keypad to keep live: no thread per search
  CalcState& s = session.State();
  // As a load does: the bytes a file delivered laid over the records, then made safe.
  static const StateBytes kFresh = EncodeState(s);  // a new calculator's records, alike each time
  StateBytes bytes = kFresh;
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  DecodeState(s, bytes);
  MakeStoredStateSafe(s);
  PrepareAfterLoad(s);
  // The sequences are parsed once: the key-driver's parsing has its own target.
  static const std::vector<std::vector<KeyToken>> parsed = [] {
    std::vector<std::vector<KeyToken>> all;
    for (const char* sequence : sequences) {
      std::string error;
      if (!ParseTokens(sequence, all.emplace_back(), error)) std::abort();
    }
    return all;
  }();
  for (const KeyToken& t : parsed[size % 5]) {
    if (!session.Run(t)) break;
  }
  session.Finish();
  if (s.MessageText.size() > 29) std::abort();
  const StateBytes saved = EncodeState(s);
  KeySession reread;
  DecodeState(reread.State(), saved);
  if (EncodeState(reread.State()) != saved) std::abort();
  return 0;
}
