// The first start after an install: the marker goes, and with it only the copies of the
// skins this screen does not use that the installer put there. The user's own stay.
#include "app/install_cleanup.h"

#include <filesystem>
#include <fstream>

#include "layout/screen_layout.h"
#include "platform/key_store.h"
#include "platform/private_folders.h"

namespace fs = std::filesystem;

namespace {

class InstallCleanupFolders : public PrivateFolders {
 protected:
  fs::path Skins() const { return Root / "state/kalvex-se/skins"; }
  // Every library, as the installer copies it (stamped) or as a user makes it.
  void MakeSkinCopies(bool installed) {
    for (const char* library : {"kalv096", "kalv096sq", "kalv192", "kalv192sq"}) {
      fs::create_directories(Skins() / library);
      std::ofstream(Skins() / library / "501.png") << "png";
      if (installed) std::ofstream(Skins() / library / kInstalledCopyStamp) << "";
    }
  }
};

TEST_F(InstallCleanupFolders, TheMarkerTakesTheInstalledUnusedSkinsOnce) {
  const struct {
    int ScreenType;
    const char* Kept;
  } cases[] = {
      {ScreenSmall, "kalv096"},
      {ScreenSmallSquare, "kalv096sq"},
      {ScreenLarge, "kalv192"},
      {ScreenLargeSquare, "kalv192sq"},
  };
  for (const auto& c : cases) {
    MakeSkinCopies(true);
    ASSERT_TRUE(CreateKey(kInstallMarkerKey));
    const InstallCleanupReport report = InstallCleanup(c.ScreenType);
    EXPECT_TRUE(report.MarkerFound);
    EXPECT_EQ(report.Removed.size(), 3u);
    EXPECT_NE(InstallCleanupText(report).find("removed"), std::string::npos);
    EXPECT_FALSE(KeyExists(kInstallMarkerKey));
    for (const SkinLibrary& library : SkinLibraries) {
      EXPECT_EQ(fs::exists(Skins() / library.Name), std::string(library.Name) == c.Kept) << c.Kept << " " << library.Name;
    }
    // The next start finds no marker and deletes nothing.
    MakeSkinCopies(true);
    EXPECT_FALSE(InstallCleanup(c.ScreenType).MarkerFound);
    for (const SkinLibrary& library : SkinLibraries) EXPECT_TRUE(fs::exists(Skins() / library.Name)) << library.Name;
    fs::remove_all(Skins());
  }
}

// A marker left over from elsewhere takes nothing the user made, and says what it kept.
TEST_F(InstallCleanupFolders, TheUsersOwnSkinsStay) {
  MakeSkinCopies(false);
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  const InstallCleanupReport report = InstallCleanup(ScreenLarge);
  EXPECT_TRUE(report.Removed.empty());
  EXPECT_EQ(report.Kept.size(), 3u);
  EXPECT_EQ(InstallCleanupText(report), "install clean-up kept your own skins kalv096, kalv096sq, kalv192sq");
  for (const SkinLibrary& library : SkinLibraries) EXPECT_TRUE(fs::exists(Skins() / library.Name / "501.png"));
  EXPECT_FALSE(KeyExists(kInstallMarkerKey));
  // Without skins of any kind there is nothing to say.
  fs::remove_all(Skins());
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  EXPECT_EQ(InstallCleanupText(InstallCleanup(ScreenLarge)), "");
}

// A skin folder that is a link elsewhere is left with what it points to, stamped or not.
TEST_F(InstallCleanupFolders, NothingOutsideTheStateFolderIsDeleted) {
  const fs::path elsewhere = Root / "elsewhere";
  fs::create_directories(elsewhere / "kalv096");
  std::ofstream(elsewhere / "kalv096" / "501.png") << "png";
  std::ofstream(elsewhere / "kalv096" / kInstalledCopyStamp) << "";
  fs::create_directories(Skins());
  fs::create_directory_symlink(elsewhere / "kalv096", Skins() / "kalv096");
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  InstallCleanup(ScreenLarge);
  EXPECT_TRUE(fs::exists(elsewhere / "kalv096" / "501.png"));

  // The whole skins folder as a link: left alone.
  fs::remove_all(Skins());
  fs::create_directory_symlink(elsewhere, Skins());
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  InstallCleanup(ScreenLarge);
  EXPECT_TRUE(fs::exists(elsewhere / "kalv096" / "501.png"));
}

}  // namespace
