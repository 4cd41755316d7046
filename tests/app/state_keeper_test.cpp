// The files beside the state while the calculator runs, against failing file calls and a
// folder owned elsewhere: what the user is told (the title's status, the close) and what
// the disk holds afterwards. (Odd things at the paths: kept_file_test.cpp.)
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
#include "calculator/resets.h"
#include "platform/file_system.h"
#include "support/state_folder.h"
#include "platform/single_instance.h"

namespace {

namespace fs = std::filesystem;

class StateKeeperTest : public StateFolderTest {
 public:
  void TearDown() override {
    CurrentFileOps() = RealFileOps();
    PrivateFolders::TearDown();
  }
  fs::path File() const { return Folder() / "kalv200se"; }
  std::vector<fs::path> KeptAside() const { return KeptAsideFrom("kalv200se"); }
  // A whole state file with R1 = 5, as a calculator saved it.
  void WriteStateWithR1() {
    fs::create_directories(Folder());
    CalcState s;
    ResetStoredState(s);
    s.Registers.StorageRegisters[1] = 5;
    ASSERT_TRUE(SaveState(s, File().string()));
  }
};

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
    EXPECT_TRUE(Unsaved(k, s));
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
  const InstanceClaim claim = ClaimSingleInstance(Folder().string(), "", [] {}, handle, &error);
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

// A tape that cannot be saved (room for the state file but not for the tape) is said as
// the state file's failures are: in the title's status, and at close, which fails.
TEST_F(StateKeeperTest, ATapeThatCannotBeSavedIsSaid) {
  WriteStateWithR1();
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, true);
  CurrentFileOps().MakeTemporary = [](char* pathTemplate) {
    if (std::string(pathTemplate).find("/tape.tsv.") != std::string::npos) {
      errno = ENOSPC;
      return -1;
    }
    return RealFileOps().MakeTemporary(pathTemplate);
  };
  AddTapeLine(s.Tape, {.HasValue = true, .Value = 7, .Label = "STO 3"});
  s.Registers.StorageRegisters[3] = 7;
  SaveNow(k, s);
  EXPECT_EQ(k.State.Problem, "");
  EXPECT_NE(SaveStatusText(k).find("tape not saved"), std::string::npos) << SaveStatusText(k);
  EXPECT_NE(SaveStatusText(k).find("No space left"), std::string::npos) << SaveStatusText(k);
  EXPECT_FALSE(SaveAtClose(k, s));
  EXPECT_NE(CloseFailureText(k).find("the tape file could not be saved"), std::string::npos) << CloseFailureText(k);
  CurrentFileOps() = RealFileOps();
  // Room again: the next save writes it, and the status goes quiet.
  EXPECT_TRUE(Unsaved(k, s));
  SaveNow(k, s);
  EXPECT_EQ(SaveStatusText(k), "");
  EXPECT_TRUE(SaveAtClose(k, s));
}

}  // namespace
