// The user's state folder of one test process (under fresh XDG folders), with the small
// file helpers the tests of the kept files share.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/private_folders.h"

inline std::string ReadFileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFileText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class StateFolderTest : public PrivateFolders {
 public:
  std::filesystem::path Folder() const { return Root / "state" / "kalvex-se"; }
  // What a start set aside from the file `name` (name.kept-...), in no particular order.
  std::vector<std::filesystem::path> KeptAsideFrom(const std::string& name) const {
    std::vector<std::filesystem::path> kept;
    for (const auto& e : std::filesystem::directory_iterator(Folder())) {
      if (e.path().filename().string().rfind(name + ".kept-", 0) == 0) kept.push_back(e.path());
    }
    return kept;
  }
};
