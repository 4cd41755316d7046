// The install clean-up: the marker key, then the installer's copies of the unused skin
// libraries of this user only.
#include "app/install_cleanup.h"

#include <filesystem>
#include <system_error>

#include "app/skin_library.h"
#include "layout/screen_layout.h"
#include "platform/key_store.h"

namespace fs = std::filesystem;

namespace {

enum class CopyFate { Absent, Removed, Kept };

// Deletes root/library when it is a folder our installer copied there (it holds the
// stamp), never through a symbolic link: a link is only unlinked when the installer made
// it as its copy, and otherwise left with what it points to.
CopyFate DeleteInstalledCopy(const fs::path& root, const std::string& library) {
  std::error_code ec;
  if (fs::symlink_status(root, ec).type() != fs::file_type::directory) return CopyFate::Absent;
  const fs::path copy = root / library;
  const fs::file_type type = fs::symlink_status(copy, ec).type();
  if (type == fs::file_type::not_found || type == fs::file_type::none) return CopyFate::Absent;
  if (type != fs::file_type::directory) return CopyFate::Kept;
  if (fs::symlink_status(copy / kInstalledCopyStamp, ec).type() != fs::file_type::regular) return CopyFate::Kept;
  fs::remove_all(copy, ec);
  return ec ? CopyFate::Kept : CopyFate::Removed;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

InstallCleanupReport InstallCleanup(int screenType) {
  InstallCleanupReport report;
  if (!KeyExists(kInstallMarkerKey)) return report;
  report.MarkerFound = true;
  DeleteKey(kInstallMarkerKey);
  const std::string root = UserSkinRoot();
  if (root.empty()) return report;
  for (int type = 0; type < kScreenTypeCount; ++type) {
    if (type == screenType) continue;
    const std::string library = SkinLibraries[type].Name;
    switch (DeleteInstalledCopy(root, library)) {
      case CopyFate::Removed: report.Removed.push_back(library); break;
      case CopyFate::Kept: report.Kept.push_back(library); break;
      case CopyFate::Absent: break;
    }
  }
  return report;
}

std::string InstallCleanupText(const InstallCleanupReport& report) {
  std::string text;
  if (!report.Removed.empty()) text = "install clean-up removed the installed skin copies " + Listed(report.Removed);
  if (!report.Kept.empty()) {
    text += (text.empty() ? "install clean-up kept" : "; kept") + std::string(" your own skins ") + Listed(report.Kept);
  }
  return text;
}
