// Any command line for kalvex-keys parses to tokens or to a one-line error, never more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/key_driver.h"

// Splits the fuzzer's bytes at each zero byte into arguments, parses them once, and aborts when a
// run holds a key token outside 0..41 or a refusal has an empty or multi-line error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One empty argument to begin with keeps args.back() valid for the first byte; the bytes 'a', 0,
  // 'b' give "a" and "b".
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  DriverOptions options;
  std::vector<KeyToken> tokens;
  std::string error;
  switch (ParseCommandLine(args, options, tokens, error)) {
    case DriverAction::Run:
      for (const KeyToken& t : tokens) {
        bool needsKey = t.What == KeyToken::Tap || t.What == KeyToken::Down || t.What == KeyToken::NoWaitTap;
        if (needsKey && (t.Key < 0 || t.Key >= 42)) std::abort();
      }
      break;
    case DriverAction::Bad:
      if (error.empty() || error.find('\n') != std::string::npos) std::abort();
      break;
    case DriverAction::ShowUsage:
    case DriverAction::ShowVersion:
      break;
  }
  return 0;
}
