// Finds the folder holding a skin library among the places a user or an install puts them,
// and checks a user's own before it is drawn from.
#include "app/skin_library.h"

#include <filesystem>
#include <system_error>

#include "calculator/text.h"
#include "layout/screen_layout.h"
#include "platform/file_system.h"
#include "platform/png_file.h"
#include "platform/window.h"
#include "ui/calculator_view.h"
#include "ui/display_render.h"

namespace {

// Looks for skin libraries under an ordered list of roots and picks the one to draw from.
// SkinRoots builds the list, the user's folder first and the build's last. FindSkinRoot takes the
// first root holding the library; ChooseSkinRoot also runs SkinLibraryProblem over the user's
// libraries and goes on to the next root when one fails. Folder tests use the error_code overload,
// so a path that cannot be examined counts as no folder instead of throwing.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string UserSkinRoot() {
  const std::string state = StateDirectory();
  return state.empty() ? std::string() : state + "/skins";
}

std::vector<std::string> SkinRoots() {
  std::vector<std::string> roots;
  if (std::string user = UserSkinRoot(); !user.empty()) roots.push_back(user);
  if (std::string program = ProgramFolder(); !program.empty()) {
    // No slash is added before the relative part, so the join relies on ProgramFolder() ending in
    // one.
    roots.push_back(program + "../share/kalvex-se/skins");  // make install
    roots.push_back(program + "skins");
  }
  // In a build tree the program's own folder and the build's skins are one place.
  std::error_code ec;
  const std::string built = BuiltSkinRoot();
  // The empty test must come first because back() needs an element. With an error code, equivalent
  // gives false when the folders cannot be compared, and the built root is then added.
  if (roots.empty() || !std::filesystem::equivalent(roots.back(), built, ec)) roots.push_back(built);
  return roots;
}

std::string FindSkinRoot(const std::string& library) {
  for (const std::string& root : SkinRoots()) {
    if (IsFolder((std::filesystem::path(root) / library).string())) return root;
  }
  return {};
}

std::string SkinLibraryProblem(const std::string& folder, int screenType, int scale) {
  const bool square = screenType == ScreenSmallSquare || screenType == ScreenLargeSquare;
  const PngLimits limits = SkinPictureLimits(scale);
  // Checks one picture and returns an empty string when it will do. With a face it must exist and
  // cover that face; with nullptr it is a key's picture, which may be absent and has no least
  // size.
  auto check = [&](int id, const AreaSize* face) -> std::string {
    const std::string name = std::to_string(id) + ".png";
    const std::string path = folder + "/" + name;
    if (face == nullptr && KindOf(path) == PathKind::Missing) return {};  // a key drawn unpressed
    int width = 0;
    int height = 0;
    std::string why;
    if (!ReadPngSize(path, width, height, &why)) return name + ": " + why;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width > limits.MaxWidth || height > limits.MaxHeight) {
      return name + ": its picture of " + size + " is larger than " + std::to_string(limits.MaxWidth) + "x" +
             std::to_string(limits.MaxHeight);
    }
    // The face area is in unscaled units: a face of 100x200 at scale 2 needs a picture of at least
    // 200x400.
    if (face != nullptr && (width < face->Width * scale || height < face->Height * scale)) {
      return name + ": its picture of " + size + " is smaller than the " + std::to_string(face->Width * scale) + "x" +
             std::to_string(face->Height * scale) + " face";
    }
    return {};
  };
  const std::vector<int> faces = square ? std::vector<int>{OrientationSquare}
                                        : std::vector<int>{OrientationPortrait, OrientationLandscape};
  for (int orientation : faces) {
    if (std::string problem = check(SkinImageId(0, orientation), &SkinArea[orientation]); !problem.empty()) return problem;
  }
  for (int id = 101; id <= 240; ++id) {
    // Jumps the gap inside the pass, so the ids checked are 101 to 142 and then 201 to 240.
    if (id == 143) id = 201;
    if (std::string problem = check(id, nullptr); !problem.empty()) return problem;
  }
  return {};
}

SkinChoice ChooseSkinRoot(int screenType) {
  SkinChoice choice;
  const std::string user = UserSkinRoot();
  for (const std::string& root : SkinRoots()) {
    // The folder tested is the one SkinLibraryName gives; a root without it is passed over with no
    // message, whatever else it holds.
    if (!IsFolder((std::filesystem::path(root) / SkinLibraryName(screenType)).string())) continue;
    // Only the user's own pictures are checked: the installed and built ones are ours.
    if (root == user) {
      std::string problem;
      // Stops at the first problem found; a scale whose folder is absent is no problem.
      for (int scale = 1; scale <= kMaxRenderScale && problem.empty(); ++scale) {
        const std::string library = SkinLibraryAt(screenType, scale).Name;
        const std::string folder = root + "/" + library;
        if (IsFolder(folder)) {
          problem = SkinLibraryProblem(folder, screenType, scale);
          if (!problem.empty()) problem = library + "/" + problem;
        }
      }
      if (!problem.empty()) {
        // The message stays in `choice` while the search goes on, so the result can carry both a
        // later root and the reason the user's was passed over.
        choice.Message =
            "your skins in " + PrintableText(root) + " are not used (" + problem + "); the built-in ones are shown";
        continue;
      }
    }
    choice.Root = root;
    return choice;
  }
  return choice;
}
