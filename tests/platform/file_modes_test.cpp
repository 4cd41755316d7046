// Who may read what we write: our own files stay the user's alone, an exported file is
// made as any program's saved file is; and any name a file may have can be saved, the
// temporary written first having a short name of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_system.h"
#include "private_folders.h"

namespace {

class FileModes : public PrivateFolders {
 protected:
  mode_t Write(const std::string& name, FileAccess access) {
    const std::string path = (Root / name).string();
    const uint8_t text[] = {'1', '\n'};
    EXPECT_TRUE(WriteFileAtomically(path, text, sizeof text, nullptr, access)) << name;
    struct stat written {};
    EXPECT_EQ(::stat(path.c_str(), &written), 0);
    return written.st_mode & 07777;
  }
};

TEST_F(FileModes, PrivateFilesStayPrivateAndExportsFollowTheUmaskOrTheFileTheyReplace) {
  const mode_t before = ::umask(027);
  EXPECT_EQ(Write("own-file", FileAccess::Private), 0600u);
  EXPECT_EQ(Write("new.csv", FileAccess::AsUsual), 0640u);  // 0666 less the umask
  ::chmod((Root / "new.csv").c_str(), 0664);
  EXPECT_EQ(Write("new.csv", FileAccess::AsUsual), 0664u);  // replaced, its mode kept
  ::umask(before);
}

// A name of up to 255 bytes, the most a name may have, is saved: the temporary beside it
// is named after its first bytes, cut at a character's start, not after all of it. What a
// save killed midway would leave of it is found and removed again.
TEST_F(FileModes, NamesAsLongAsTheyMayBeAreSaved) {
  const std::string accented = "\u00E9";  // two bytes
  const mode_t before = ::umask(022);
  for (const size_t length : {200u, 249u, 250u, 254u, 255u}) {
    std::string name = "r" + accented;
    while (name.size() < length - 4) name += "e";
    name += ".csv";
    ASSERT_EQ(name.size(), length);
    EXPECT_EQ(Write(name, FileAccess::AsUsual), 0644u) << length;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(Root)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1) << "a temporary stayed beside the " << length << "-byte name";
    std::filesystem::remove(Root / name);
  }
  ::umask(before);
  // Cut at 32 bytes, or before a two-byte character that 32 bytes would split.
  EXPECT_EQ(TemporaryPrefix(std::string(30, 'a') + accented + "bbbb.csv"), std::string(30, 'a') + accented + ".");
  const std::string name = std::string(31, 'a') + accented + "bbbb.csv";
  EXPECT_EQ(TemporaryPrefix(name), std::string(31, 'a') + ".");
  EXPECT_EQ(TemporaryPrefix("kalv200se"), "kalv200se.");
  std::ofstream(Root / (TemporaryPrefix(name) + "Xy12Z9")) << "half a save";
  std::ofstream(Root / name) << "the file";
  RemoveStaleTemporaries(Root.string(), name);
  EXPECT_FALSE(std::filesystem::exists(Root / (TemporaryPrefix(name) + "Xy12Z9")));
  EXPECT_TRUE(std::filesystem::exists(Root / name));
}

}  // namespace
