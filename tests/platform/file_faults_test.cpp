// Every system call the file layer makes can fail, and each one failing (once, or from then
// on) leaves an atomic save or a strict read with its reason and the user's file whole:
// never a half-written file, a temporary left behind, or a partial read taken as the file.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/private_folders.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FileFaults : public PrivateFolders {
 public:
  void TearDown() override {
    FailFileCall(0, 0);
    PrivateFolders::TearDown();
  }
  fs::path File() const { return Root / "state" / "kept"; }
  size_t Entries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Root / "state")) ++n;
    return n;
  }
};

TEST_F(FileFaults, EveryCallOfASaveFailingLeavesTheOldFileWholeAndSaysWhy) {
  const std::string old(5000, 'o');
  const std::string next(7000, 'n');
  auto save = [&](std::string* why) {
    return WriteFileAtomically(File().string(), reinterpret_cast<const uint8_t*>(next.data()), next.size(), why,
                               FileAccess::AsUsual);
  };
  std::ofstream(File(), std::ios::binary) << old;
  FailFileCall(0, 0);
  ASSERT_TRUE(save(nullptr));
  const int calls = FileCallsMade();
  ASSERT_GE(calls, 6);
  for (const bool fromThenOn : {false, true}) {
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE("call " + std::to_string(n) + (fromThenOn ? " and on" : " once"));
      std::ofstream(File(), std::ios::binary) << old;
      std::string why;
      FailFileCall(n, EIO, fromThenOn);
      const bool saved = save(&why);
      FailFileCall(0, 0);
      if (saved) {
        EXPECT_EQ(Read(File()), next);  // a call whose failure does not matter (the mode)
      } else {
        EXPECT_EQ(Read(File()), old);
        EXPECT_NE(why.find(std::strerror(EIO)), std::string::npos) << why;
        EXPECT_NE(why.find("cannot"), std::string::npos) << why;
      }
      // A failure from then on fails the removal of the temporary too: the next start's
      // clean-up takes it away.
      if (fromThenOn) RemoveStaleTemporaries((Root / "state").string(), "kept");
      EXPECT_EQ(Entries(), 1u) << "a temporary was left";
    }
  }
}

TEST_F(FileFaults, EveryCallOfAReadFailingGivesAReasonNeverAPartialFile) {
  const std::string whole(300000, 'w');  // several reads long
  std::ofstream(File(), std::ios::binary) << whole;
  std::vector<uint8_t> out;
  FailFileCall(0, 0);
  ASSERT_EQ(ReadFileBytes(File().string(), 1 << 20, out), ReadResult::Read);
  const int calls = FileCallsMade();
  ASSERT_GE(calls, 3);
  for (int n = 1; n <= calls; ++n) {
    SCOPED_TRACE("call " + std::to_string(n));
    std::string why;
    FailFileCall(n, EIO);
    const ReadResult result = ReadFileBytes(File().string(), 1 << 20, out, &why);
    FailFileCall(0, 0);
    if (result == ReadResult::Read) {
      EXPECT_EQ(out.size(), whole.size());  // the close failing loses nothing read
    } else {
      EXPECT_EQ(result, ReadResult::Unreadable);
      EXPECT_TRUE(out.empty());
      EXPECT_NE(why.find(std::strerror(EIO)), std::string::npos) << why;
    }
  }
}

// Setting aside and the folder's lock fail with their reason, and nothing moves half way.
TEST_F(FileFaults, SettingAsideAndLockingSayWhy) {
  std::ofstream(File(), std::ios::binary) << "unusable";
  FailFileCall(0, 0);
  const std::string aside = SetAside(File().string());
  ASSERT_FALSE(aside.empty());
  const int calls = FileCallsMade();
  fs::rename(aside, File());
  for (int n = 1; n <= calls; ++n) {
    std::string why;
    FailFileCall(n, EACCES);
    const std::string kept = SetAside(File().string(), &why);
    FailFileCall(0, 0);
    if (kept.empty()) {
      EXPECT_EQ(Read(File()), "unusable") << n;
      EXPECT_FALSE(why.empty()) << n;
    } else {
      EXPECT_EQ(Read(kept), "unusable") << n;
      fs::rename(kept, File());
    }
  }
  std::string why;
  FailFileCall(1, EACCES);
  EXPECT_LT(LockFolder((Root / "state").string(), nullptr, &why), 0);
  FailFileCall(0, 0);
  EXPECT_NE(why.find("cannot open the folder"), std::string::npos) << why;
}

}  // namespace
