// The install clean-up: the marker key, then the unused skin libraries of this user only.
#include "app/install_cleanup.h"

#include <filesystem>
#include <system_error>

#include "app/skin_library.h"
#include "layout/screen_layout.h"
#include "platform/key_store.h"

namespace fs = std::filesystem;

namespace {

// Deletes root/library unless a symbolic link could carry the deletion out of root.
void DeleteSkinCopy(const fs::path& root, const std::string& library) {
  std::error_code ec;
  if (fs::symlink_status(root, ec).type() != fs::file_type::directory) return;
  const fs::path copy = root / library;
  const fs::file_type type = fs::symlink_status(copy, ec).type();
  if (type == fs::file_type::directory) {
    fs::remove_all(copy, ec);
  } else if (type == fs::file_type::symlink) {
    fs::remove(copy, ec);  // the link only, never what it points to
  }
}

}  // namespace

void InstallCleanup(int screenType) {
  if (!KeyExists(kInstallMarkerKey)) return;
  DeleteKey(kInstallMarkerKey);
  const std::string root = UserSkinRoot();
  if (root.empty()) return;
  for (int type = 0; type < kScreenTypeCount; ++type) {
    if (type != screenType) DeleteSkinCopy(root, SkinLibraries[type].Name);
  }
}
