// The key store: which names it takes, and that deleting a key never leaves the store.
#include "platform/key_store.h"

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/private_folders.h"

namespace fs = std::filesystem;

namespace {

TEST(KeyStore, KeyNames) {
  const struct {
    const char* Key;
    bool Valid;
  } cases[] = {
      {"Software\\Orvane\\Kalvex200SE-R", true},
      {"Software", true},
      {"Software\\..\\..\\etc", false},
      {"..", false},
      {"Software\\.\\Orvane", false},
      {"\\Software", false},
      {"Software\\", false},
      {"Software\\\\Orvane", false},
      {"/etc/passwd", false},
      {"Software/Orvane", false},
      {"Soft\nware", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidKeyName(c.Key), c.Valid) << c.Key;
}

class KeyStoreFolders : public PrivateFolders {};

TEST_F(KeyStoreFolders, CreateFindDelete) {
  const std::string key = "Software\\Orvane\\Kalvex200SE-R";
  EXPECT_FALSE(KeyExists(key));
  ASSERT_TRUE(CreateKey(key));
  EXPECT_TRUE(fs::is_directory(Root / "config/kalvex-se/registry/Software/Orvane/Kalvex200SE-R"));
  EXPECT_TRUE(KeyExists(key));
  ASSERT_TRUE(CreateKey(key + "\\Sub"));
  EXPECT_TRUE(DeleteKey(key));
  EXPECT_FALSE(KeyExists(key));
  EXPECT_TRUE(KeyExists("Software\\Orvane"));
  EXPECT_FALSE(CreateKey("Software\\..\\..\\escaped"));
  EXPECT_FALSE(fs::exists(Root / "config/escaped"));
}

// A link inside the store that leads out of it is never followed by a deletion.
TEST_F(KeyStoreFolders, DeletionStaysInsideTheStore) {
  const fs::path outside = Root / "outside";
  fs::create_directories(outside / "Kalvex200SE-R");
  std::ofstream(outside / "Kalvex200SE-R" / "keep") << "x";
  ASSERT_TRUE(CreateKey("Software"));
  fs::create_directory_symlink(outside, Root / "config/kalvex-se/registry/Software/Orvane");
  EXPECT_FALSE(KeyExists("Software\\Orvane\\Kalvex200SE-R"));
  EXPECT_FALSE(DeleteKey("Software\\Orvane\\Kalvex200SE-R"));
  EXPECT_TRUE(fs::exists(outside / "Kalvex200SE-R" / "keep"));
  // A link as a key's content is removed as a link only.
  ASSERT_TRUE(CreateKey("Software\\Vendor"));
  fs::create_directory_symlink(outside, Root / "config/kalvex-se/registry/Software/Vendor/link");
  EXPECT_TRUE(DeleteKey("Software\\Vendor"));
  EXPECT_TRUE(fs::exists(outside / "Kalvex200SE-R" / "keep"));
}

}  // namespace

namespace {

class KeyStoreValues : public PrivateFolders {};

// Values round-trip under their key; bad names and foreign files give nothing back.
TEST_F(KeyStoreValues, ValuesKeepAndReadBack) {
  EXPECT_FALSE(ReadKeyValue("Software\\Kalvex SE\\Window", "Zoom"));
  EXPECT_TRUE(WriteKeyValue("Software\\Kalvex SE\\Window", "Zoom", "1.5"));
  EXPECT_EQ(ReadKeyValue("Software\\Kalvex SE\\Window", "Zoom").value_or(""), "1.5");
  EXPECT_TRUE(WriteKeyValue("Software\\Kalvex SE\\Window", "Zoom", "2"));
  EXPECT_EQ(ReadKeyValue("Software\\Kalvex SE\\Window", "Zoom").value_or(""), "2");
  for (const char* bad : {"..", "a\\b", "a/b", "", "x\ny"}) {
    EXPECT_FALSE(WriteKeyValue("Software\\Kalvex SE\\Window", bad, "1")) << bad;
    EXPECT_FALSE(ReadKeyValue("Software\\Kalvex SE\\Window", bad)) << bad;
  }
  // A value grown far past what the program writes is not read.
  std::ofstream(fs::path(KeyStoreFolder()) / "Software" / "Kalvex SE" / "Window" / "Zoom") << std::string(10000, '9');
  EXPECT_FALSE(ReadKeyValue("Software\\Kalvex SE\\Window", "Zoom"));
}

}  // namespace
