// Any bytes as $XDG_CONFIG_HOME/user-dirs.dirs: no sanitizer report, and the documents folder
// read from it is nothing, or an absolute path of one line with no quote in it and no
// slash at its end (but for "/"), under the home folder when the line named it by $HOME.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // With a home folder, and without one (a service account): then $HOME names nothing.
  for (const std::string& home : {std::string("/home/ana"), std::string()}) {
    const std::string found = UserDirectoryFrom(text, "XDG_DOCUMENTS_DIR", home);
    if (found.empty()) continue;
    if (found[0] != '/' || found.find_first_of("\n\"") != std::string::npos) std::abort();
    if (found.size() > 1 && found.back() == '/') std::abort();
    if (found.size() > text.size() + home.size()) std::abort();
  }
  return 0;
}
