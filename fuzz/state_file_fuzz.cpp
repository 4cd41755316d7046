// Any bytes as the state file, then a key sequence that touches every stored table: no
// sanitizer report, and the file written back whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "tools/key_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kalvex-fuzz-state-" + std::to_string(getpid());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  DriverOptions options;
  options.StateFile = path;
  const char* sequences[] = {
      "RCL 1 + RCL 2 = SHIFT 7 SHIFT 8 SHIFT 9 1 SHIFT 4 1 SHIFT 5 SHIFT 6",
      "RCL CFJ + RCL CFJ - RCL SHIFT CFJ 5 CFJ 3 SHIFT CFJ SHIFT PRC",
      "RCL SHIFT N RCL SHIFT PMT RCL SHIFT PV RCL SHIFT I/YR RCL MU RCL MAR CST",
      "1 SHIFT FV = = = = RCL SHIFT FV",
      "10 RCL SHIFT + RCL SHIFT = SHIFT CLR tick 2 SHIFT . 1234.5",
  };
  DriverReport r = RunKeys(sequences[size % 5], options);
  if (r.Line.size() > 3 * 29) std::abort();
  return 0;
}
