// Font files found by family: fontconfig's answers remembered in the cache file, used
// while nothing they depend on has changed, and asked for again when something has.
#include "platform/font_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "private_folders.h"

namespace {

class FontFiles : public PrivateFolders {
 protected:
  void SetUp() override {
    PrivateFolders::SetUp();
    std::filesystem::create_directory(Root / "cache");
    setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    ForgetFaceFiles();
  }
  void TearDown() override {
    ForgetFaceFiles();
    PrivateFolders::TearDown();
  }
  // A fresh process's view: what this one resolved is forgotten, the cache file stays.
  FaceFileSource Resolve(const std::string& family, FaceFile& face) {
    ForgetFaceFiles();
    face = FindFaceFile(family);
    return LastFaceFileSource();
  }
  std::filesystem::path CacheFile() const { return Root / "cache" / "kalvex-se" / "font-files"; }
};

TEST_F(FontFiles, FontconfigOnceThenTheCacheFile) {
  FaceFile first;
  ASSERT_EQ(Resolve("Tahoma", first), FaceFileSource::Fontconfig);
  EXPECT_EQ(first.Family, "Tahoma");
  EXPECT_EQ(std::filesystem::path(first.File).filename(), "tahoma.ttf");
  EXPECT_TRUE(std::filesystem::exists(CacheFile()));
  // The same process asks again: nothing is read.
  EXPECT_EQ(FindFaceFile("Tahoma").File, first.File);
  EXPECT_EQ(LastFaceFileSource(), FaceFileSource::Memory);
  // Later starts read the cache file, and a family not in it joins it.
  FaceFile again;
  EXPECT_EQ(Resolve("Tahoma", again), FaceFileSource::CacheFile);
  EXPECT_EQ(again.File, first.File);
  EXPECT_EQ(again.Family, first.Family);
  FaceFile standIn = FindFaceFile("DejaVu Sans");
  EXPECT_EQ(LastFaceFileSource(), FaceFileSource::Fontconfig);
  EXPECT_EQ(standIn.Family, "DejaVu Sans");
  EXPECT_EQ(Resolve("DejaVu Sans", again), FaceFileSource::CacheFile);
  EXPECT_EQ(again.File, standIn.File);
  EXPECT_EQ(Resolve("Tahoma", again), FaceFileSource::CacheFile);
}

// fontconfig always names some face; a family it lacks gets no file, and that answer is
// remembered like any other.
TEST_F(FontFiles, AMissingFamilyHasNoFile) {
  FaceFile face;
  ASSERT_EQ(Resolve("Kalvex No Such Family", face), FaceFileSource::Fontconfig);
  EXPECT_TRUE(face.File.empty());
  EXPECT_EQ(Resolve("Kalvex No Such Family", face), FaceFileSource::CacheFile);
  EXPECT_TRUE(face.File.empty());
}

// Each of these could change fontconfig's answer, so each sends the next start back to it.
TEST_F(FontFiles, AnythingTheAnswersDependOnMakesTheCacheStale) {
  const std::filesystem::path config = Root / "config";
  const std::filesystem::path data = Root / "data";
  std::filesystem::create_directory(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  FaceFile face;
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);

  // A private fontconfig folder appears.
  std::filesystem::create_directories(config / "fontconfig");
  EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);
  // A file is written into it.
  std::ofstream(config / "fontconfig" / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
  EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);
  // The user's font folder appears.
  std::filesystem::create_directory(data / "fonts");
  EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);
  // The environment that steers fontconfig changes.
  setenv("FC_LANG", "el", 1);
  EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);
  unsetenv("FC_LANG");
  EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  EXPECT_EQ(std::filesystem::path(face.File).filename(), "tahoma.ttf");
}

// A damaged or foreign cache file is never trusted: fontconfig answers and the file is
// written anew.
TEST_F(FontFiles, ADamagedCacheFileIsReplaced) {
  FaceFile face;
  ASSERT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig);
  const std::string good = [&] {
    std::ifstream in(CacheFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const std::string damaged[] = {
      "",
      "kalvex-se font files 1\n",
      good.substr(0, good.size() / 2),
      good.substr(0, good.size() - 1),  // no final line end: cut short
      "kalvex-se font files 2" + good.substr(good.find('\n')),
      good + "face\tArial\tArial\t/nowhere/arial.ttf\n",  // a file no place vouches for
      good + "place\tx\t1\t/etc\n",
  };
  for (const std::string& text : damaged) {
    std::ofstream(CacheFile(), std::ios::trunc) << text;
    EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::Fontconfig) << text;
    EXPECT_EQ(std::filesystem::path(face.File).filename(), "tahoma.ttf");
    EXPECT_EQ(Resolve("Tahoma", face), FaceFileSource::CacheFile);
  }
}

}  // namespace
