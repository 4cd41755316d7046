// Finds the folder holding a skin library among the places a user or an install puts them.
#include "app/skin_library.h"

#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "platform/window.h"
#include "ui/calculator_view.h"

std::string UserSkinRoot() {
  const std::string state = StateDirectory();
  return state.empty() ? std::string() : state + "/skins";
}

std::vector<std::string> SkinRoots() {
  std::vector<std::string> roots;
  if (std::string user = UserSkinRoot(); !user.empty()) roots.push_back(user);
  if (std::string program = ProgramFolder(); !program.empty()) {
    roots.push_back(program + "../share/kalvex-se/skins");  // make install
    roots.push_back(program + "skins");
  }
  // In a build tree the program's own folder and the build's skins are one place.
  std::error_code ec;
  const std::string built = BuiltSkinRoot();
  if (roots.empty() || !std::filesystem::equivalent(roots.back(), built, ec)) roots.push_back(built);
  return roots;
}

std::string FindSkinRoot(const std::string& library) {
  for (const std::string& root : SkinRoots()) {
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(root) / library, ec)) return root;
  }
  return {};
}
