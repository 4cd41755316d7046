// The first start after an install: the marker goes, and only the user's copies of the
// skins this screen does not use go with it.
#include "app/install_cleanup.h"

#include <filesystem>
#include <fstream>

#include "platform/key_store.h"
#include "platform/private_folders.h"
#include "layout/screen_layout.h"

namespace fs = std::filesystem;

namespace {

class InstallCleanupFolders : public PrivateFolders {
 protected:
  fs::path Skins() const { return Root / "state/kalvex-se/skins"; }
  void MakeSkinCopies() {
    for (const char* library : {"kalv096", "kalv096sq", "kalv192", "kalv192sq"}) {
      fs::create_directories(Skins() / library);
      std::ofstream(Skins() / library / "501.png") << "png";
    }
  }
};

TEST_F(InstallCleanupFolders, TheMarkerTakesTheUnusedSkinsOnce) {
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
    MakeSkinCopies();
    ASSERT_TRUE(CreateKey(kInstallMarkerKey));
    InstallCleanup(c.ScreenType);
    EXPECT_FALSE(KeyExists(kInstallMarkerKey));
    for (const SkinLibrary& library : SkinLibraries) {
      EXPECT_EQ(fs::exists(Skins() / library.Name), std::string(library.Name) == c.Kept) << c.Kept << " " << library.Name;
    }
    // The next start finds no marker and deletes nothing.
    MakeSkinCopies();
    InstallCleanup(c.ScreenType);
    for (const SkinLibrary& library : SkinLibraries) EXPECT_TRUE(fs::exists(Skins() / library.Name)) << library.Name;
    fs::remove_all(Skins());
  }
}

// A skin folder that is a link elsewhere loses the link, never what it points to.
TEST_F(InstallCleanupFolders, NothingOutsideTheStateFolderIsDeleted) {
  const fs::path elsewhere = Root / "elsewhere";
  fs::create_directories(elsewhere / "kalv096");
  std::ofstream(elsewhere / "kalv096" / "501.png") << "png";
  fs::create_directories(Skins());
  fs::create_directory_symlink(elsewhere / "kalv096", Skins() / "kalv096");
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  InstallCleanup(ScreenLarge);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Skins() / "kalv096")));
  EXPECT_TRUE(fs::exists(elsewhere / "kalv096" / "501.png"));

  // The whole skins folder as a link: left alone.
  fs::remove_all(Skins());
  fs::create_directory_symlink(elsewhere, Skins());
  ASSERT_TRUE(CreateKey(kInstallMarkerKey));
  InstallCleanup(ScreenLarge);
  EXPECT_TRUE(fs::exists(elsewhere / "kalv096" / "501.png"));
}

}  // namespace
