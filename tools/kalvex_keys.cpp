// kalvex-keys: runs the calculator without a window from key tokens on the command line
// and prints the display line, the lit annunciators and the current value.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/key_driver.h"

namespace {

void PrintReport(const DriverReport& r, const char* separator) {
  std::printf("%s%s%s%s%s\n", r.Line.c_str(), separator, r.Annunciators.c_str(), separator,
              r.Value.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  DriverOptions options;
  std::vector<KeyToken> tokens;
  std::string error;
  if (!ParseCommandLine(args, options, tokens, error)) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 2;
  }
  KeyDriver driver(options);
  if (!driver.Start(error)) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 2;
  }
  for (const KeyToken& t : tokens) {
    bool open = driver.Run(t);
    if (options.Trace) {
      std::printf("%s\t", t.Text.c_str());
      PrintReport(driver.Report(), "\t");
    }
    if (!open) break;
  }
  bool saved = driver.Finish(error);
  if (!options.Trace) PrintReport(driver.Report(), "\n");
  if (!saved) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
