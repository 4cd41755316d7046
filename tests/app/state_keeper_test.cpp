// The state file while the calculator runs, against odd things at its path and failing
// file calls: what the user is told (the display notice, the title's status) and what the
// disk holds afterwards. Nothing the user had is ever overwritten or lost silently.
#include "app/state_keeper.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/state_file.h"
#include "calculator/messages.h"
#include "calculator/resets.h"
#include "platform/file_system.h"
#include "platform/private_folders.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

class StateKeeperTest : public PrivateFolders {
 public:
  void TearDown() override {
    CurrentFileOps() = RealFileOps();
    PrivateFolders::TearDown();
  }
  fs::path Folder() const { return Root / "state" / "kalvex-se"; }
  fs::path File() const { return Folder() / "kalv200se"; }
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(Folder())) {
      if (e.path().filename().string().rfind("kalv200se.kept-", 0) == 0) kept.push_back(e.path());
    }
    return kept;
  }
  // A whole state file with R1 = 5, as a calculator saved it.
  void WriteStateWithR1() {
    fs::create_directories(Folder());
    CalcState s;
    ResetStoredState(s);
    s.Registers.StorageRegisters[1] = 5;
    ASSERT_TRUE(SaveState(s, File().string()));
  }
};

struct OddPath {
  const char* Name;
  std::function<void(StateKeeperTest& t, const fs::path& file)> Make;
  std::u16string Notice;  // what the display says once the window stands
  bool Loaded;            // R1 = 5 came in
  bool KeptAside;         // the thing at the path was moved aside, whole
};

TEST_F(StateKeeperTest, OddThingsAtThePathAreKeptAsideNeverOverwritten) {
  const OddPath cases[] = {
      {"nothing", [](StateKeeperTest&, const fs::path&) {}, u"", false, false},
      {"a state file", [](StateKeeperTest& t, const fs::path&) { t.WriteStateWithR1(); }, u"", true, false},
      {"a 40 KB text file", [](StateKeeperTest&, const fs::path& f) { std::ofstream(f) << std::string(40000, 'x'); },
       kStateKeptAside, false, true},
      {"a state file one byte short",
       [](StateKeeperTest& t, const fs::path& f) {
         t.WriteStateWithR1();
         fs::resize_file(f, 679);
       },
       kStateKeptAside, false, true},
      {"a folder", [](StateKeeperTest&, const fs::path& f) { fs::create_directory(f); }, kStateKeptAside, false,
       true},
      {"a FIFO", [](StateKeeperTest&, const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       kStateKeptAside, false, true},
      {"a dangling link", [](StateKeeperTest&, const fs::path& f) { fs::create_symlink("/nonexistent/kalv", f); },
       kStateKeptAside, false, true},
  };
  for (const OddPath& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Root / "state");
    fs::create_directories(Folder());
    c.Make(*this, File());
    StateKeeper k;
    CalcState s;
    StartKeeping(k, s, true);
    EXPECT_EQ(k.StartNotice, c.Notice);
    EXPECT_TRUE(k.Owner);
    EXPECT_EQ(s.Registers.StorageRegisters[1], c.Loaded ? 5.0 : 0.0);
    EXPECT_EQ(KeptAside().size(), c.KeptAside ? 1u : 0u);
    uint64_t size = 0;
    EXPECT_EQ(KindOf(File().string(), &size), PathKind::Regular);  // a whole state file now
    EXPECT_EQ(size, 680u);
  }
}

// A file that cannot even be opened (as after a run as another user) is kept aside too.
TEST_F(StateKeeperTest, AnUnreadableFileIsKeptAside) {
  WriteStateWithR1();
  CurrentFileOps().Open = [](const char* path, int flags, mode_t mode) {
    if (std::string(path).find("kalv200se") != std::string::npos) {
      errno = EACCES;
      return -1;
    }
    return RealFileOps().Open(path, flags, mode);
  };
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, true);
  CurrentFileOps() = RealFileOps();
  EXPECT_EQ(k.StartNotice, kStateKeptAside);
  ASSERT_EQ(KeptAside().size(), 1u);
  CalcState kept;
  EXPECT_EQ(LoadStateFile(kept, KeptAside()[0].string(), false).What, StateLoad::Outcome::Loaded);
  EXPECT_EQ(kept.Registers.StorageRegisters[1], 5.0);  // the user's work is all there
}

// A link to a state file elsewhere (a dotfiles folder) is followed, and stays a link.
TEST_F(StateKeeperTest, ALinkToAStateFileStaysALink) {
  WriteStateWithR1();
  const fs::path elsewhere = Root / "kalv200se-elsewhere";
  fs::rename(File(), elsewhere);
  fs::create_symlink(elsewhere, File());
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, true);
  EXPECT_TRUE(k.StartNotice.empty());
  EXPECT_EQ(s.Registers.StorageRegisters[1], 5.0);
  s.Registers.StorageRegisters[1] = 6;
  SaveNow(k, s);
  EXPECT_TRUE(k.Problem.empty()) << k.Problem;
  EXPECT_TRUE(fs::is_symlink(File()));
  CalcState reread;
  EXPECT_EQ(LoadStateFile(reread, elsewhere.string(), false).What, StateLoad::Outcome::Loaded);
  EXPECT_EQ(reread.Registers.StorageRegisters[1], 6.0);
}

struct FailingCall {
  const char* Name;
  std::function<void(FileOps&)> Break;
  const char* Said;  // part of the reason the title shows
};

// Every call a save makes, failing: the title says so, the file keeps its last good
// content, no temporary is left, and the next change saves once the call works again.
TEST_F(StateKeeperTest, AFailedSaveIsSaidAndTriedAgain) {
  const FailingCall calls[] = {
      {"create", [](FileOps& o) { o.MakeTemporary = [](char*) { errno = EROFS; return -1; }; }, "cannot create"},
      {"write", [](FileOps& o) { o.Write = [](int, const void*, size_t) -> ssize_t { errno = ENOSPC; return -1; }; },
       "cannot write"},
      {"fsync", [](FileOps& o) { o.Sync = [](int) { errno = EIO; return -1; }; }, "cannot flush"},
      {"rename", [](FileOps& o) { o.Rename = [](const char*, const char*) { errno = EISDIR; return -1; }; },
       "cannot put it in place"},
  };
  for (const FailingCall& c : calls) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Root / "state");
    WriteStateWithR1();
    StateKeeper k;
    CalcState s;
    StartKeeping(k, s, true);
    s.Registers.StorageRegisters[1] = 7;
    c.Break(CurrentFileOps());
    SaveNow(k, s);
    CurrentFileOps() = RealFileOps();
    EXPECT_NE(SaveStatusText(k).find(c.Said), std::string::npos) << SaveStatusText(k);
    CalcState onDisk;
    LoadStateFile(onDisk, File().string(), false);
    EXPECT_EQ(onDisk.Registers.StorageRegisters[1], 5.0);
    for (const auto& e : fs::directory_iterator(Folder())) EXPECT_EQ(e.path().filename(), "kalv200se");
    EXPECT_TRUE(NoteChanges(k, s));
    SaveNow(k, s);
    EXPECT_EQ(SaveStatusText(k), "");
    LoadStateFile(onDisk, File().string(), false);
    EXPECT_EQ(onDisk.Registers.StorageRegisters[1], 7.0);
  }
}

// The folder's lock taken by someone that takes no knocks: this calculator shows the state
// but never writes it.
TEST_F(StateKeeperTest, AFolderOwnedElsewhereIsNeverWritten) {
  WriteStateWithR1();
  CurrentFileOps().Lock = [](int, int) {
    errno = EWOULDBLOCK;
    return -1;
  };
  InstanceHandle handle;
  std::string error;
  const InstanceClaim claim = ClaimSingleInstance(Folder().string(), "", [] {}, handle, error);
  CurrentFileOps() = RealFileOps();
  EXPECT_EQ(claim, InstanceClaim::InUse);
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, claim == InstanceClaim::First);
  EXPECT_EQ(k.StartNotice, kStateInUse);
  EXPECT_EQ(s.Registers.StorageRegisters[1], 5.0);
  s.Registers.StorageRegisters[1] = 8;
  SaveNow(k, s);
  EXPECT_TRUE(SaveAtClose(k, s));  // nothing of this calculator's to lose
  CalcState onDisk;
  LoadStateFile(onDisk, File().string(), false);
  EXPECT_EQ(onDisk.Registers.StorageRegisters[1], 5.0);
}

// Temporaries of saves killed midway go at the next start; files kept aside stay.
TEST_F(StateKeeperTest, StaleTemporariesAreRemoved) {
  WriteStateWithR1();
  std::ofstream(Folder() / "kalv200se.Ab3dE9") << "half a save";
  std::ofstream(Folder() / "kalv200se.kept-20261216-120000") << "kept";
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, true);
  EXPECT_FALSE(fs::exists(Folder() / "kalv200se.Ab3dE9"));
  EXPECT_TRUE(fs::exists(Folder() / "kalv200se.kept-20261216-120000"));
}

}  // namespace
