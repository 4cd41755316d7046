// Who may read what we write: our own files stay the user's alone, an exported file is
// made as any program's saved file is.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
