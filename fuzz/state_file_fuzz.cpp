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
  const char* sequences[] = {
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
  StateBytes bytes = EncodeState(s);
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  DecodeState(s, bytes);
  MakeStoredStateSafe(s);
  PrepareAfterLoad(s);
  std::vector<KeyToken> tokens;
  std::string error;
  if (!ParseTokens(sequences[size % 5], tokens, error)) std::abort();
  for (const KeyToken& t : tokens) {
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
