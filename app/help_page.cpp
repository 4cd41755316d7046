// Finding the help page and writing its location as a file URL.
#include "app/help_page.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/window.h"

namespace {

// Tries the possible places of the help page in order and returns the first regular file as a URL,
// with bytes outside the plain set written as percent and two hex digits, so a space becomes %20.
std::string FileUrl(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

}  // namespace

std::string HelpPageUrl() {
  std::vector<std::string> candidates;
  if (std::string program = ProgramFolder(); !program.empty()) {
    candidates.push_back(program + "help/kalvex-se.html");
    candidates.push_back(program + "../share/kalvex-se/help/kalvex-se.html");  // make install
  }
  candidates.push_back(KALVEX_HELP_PAGE);
  for (const std::string& page : candidates) {
    std::error_code ec;
    // With ec passed in, a place that cannot be examined counts as no file instead of throwing,
    // and the next is tried.
    if (std::filesystem::is_regular_file(page, ec)) {
      return FileUrl(std::filesystem::absolute(page, ec).lexically_normal().string()) + "#" + kHelpAnchor;
    }
  }
  return {};
}
