// One calculator per state folder: the owner holds the folder's lock, a second start knocks
// and gives way, a stopped owner still turns later starts away within a second, and an
// owner nobody can reach leaves later starts running without saving. The owner runs in a
// process of its own, as a real first start does.
#include "platform/single_instance.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "platform/file_system.h"
#include "platform/private_folders.h"

extern char** environ;

namespace {

class SingleInstance : public PrivateFolders {
 protected:
  void TearDown() override {
    if (owner_ > 0) {
      kill(owner_, SIGCONT);
      kill(owner_, SIGKILL);
      waitpid(owner_, nullptr, 0);
    }
    PrivateFolders::TearDown();
  }

  // Starts the probe as the owner of stateFolder and returns what it said.
  std::string StartOwner(const std::string& stateFolder, const std::string& socketFolder) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string probe = KALVEX_INSTANCE_PROBE;
    char* args[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(stateFolder.c_str()),
                    const_cast<char*>(socketFolder.empty() ? "-" : socketFolder.c_str()), nullptr};
    EXPECT_EQ(posix_spawn(&owner_, probe.c_str(), &actions, nullptr, args, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string said;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') said += c;
    close(out[0]);
    return said;
  }

  InstanceClaim ClaimHere(const std::string& stateFolder, const std::string& socketFolder) {
    InstanceHandle handle;
    std::string error;
    return ClaimSingleInstance(stateFolder, socketFolder, [] {}, handle, &error);
  }

  pid_t owner_ = -1;
};

TEST_F(SingleInstance, TheSecondClaimKnocksOnTheFirst) {
  const std::string state = (Root / "state").string();
  const std::string folder = InstanceFolder(state);
  ASSERT_EQ(folder, (Root / "run").string());
  // A socket file left by a calculator that is gone does not stand in the way.
  std::ofstream(Root / "run" / "kalvex-se.socket") << "stale";

  std::promise<void> knocked;
  InstanceHandle first;
  std::string error;
  ASSERT_EQ(ClaimSingleInstance(state, folder, [&] { knocked.set_value(); }, first, &error), InstanceClaim::First)
      << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(std::filesystem::status(Root / "run" / "kalvex-se.socket").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  InstanceHandle second;
  EXPECT_EQ(ClaimSingleInstance(state, folder, [] {}, second, &error), InstanceClaim::Another);
  knocked.get_future().wait();

  first.reset();
  EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::First);
}

// No runtime folder, and a state folder others may read: the lock on the state folder
// still makes one owner, and its socket there still brings it forward.
TEST_F(SingleInstance, TwoProcessesOneOwnerWithoutARuntimeFolder) {
  unsetenv("XDG_RUNTIME_DIR");
  const std::string state = (Root / "state").string();
  std::filesystem::permissions(Root / "state", std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_read |
                                                   std::filesystem::perms::others_exec);
  const std::string folder = InstanceFolder(state);
  EXPECT_EQ(folder, state);
  ASSERT_EQ(StartOwner(state, folder), "first");
  for (int start = 0; start < 5; ++start) EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::Another) << start;
  kill(owner_, SIGKILL);
  waitpid(owner_, nullptr, 0);
  owner_ = -1;
  EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::First);  // a killed owner's lock is gone with it
}

// A stopped owner answers nothing; later starts give way after waiting a second, rather
// than hanging or running beside it.
TEST_F(SingleInstance, AStoppedOwnerStillTurnsLaterStartsAway) {
  const std::string state = (Root / "state").string();
  const std::string folder = InstanceFolder(state);
  ASSERT_EQ(StartOwner(state, folder), "first");
  kill(owner_, SIGSTOP);
  for (int start = 0; start < 20; ++start) EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::Another) << start;
}

// An owner without a socket cannot be brought forward; a later start runs, but may never
// save over the owner's file.
TEST_F(SingleInstance, AnOwnerNobodyCanReachLeavesLaterStartsInUse) {
  const std::string state = (Root / "state").string();
  ASSERT_EQ(StartOwner(state, ""), "first");
  EXPECT_EQ(ClaimHere(state, ""), InstanceClaim::InUse);
  EXPECT_EQ(ClaimHere(state, InstanceFolder(state)), InstanceClaim::InUse);
}

// A folder others may write to never holds the socket.
TEST_F(SingleInstance, OnlyAFolderOfMineHoldsTheSocket) {
  const std::string fallback = (Root / "state").string();
  std::filesystem::permissions(Root / "state", std::filesystem::perms::owner_all);
  std::filesystem::permissions(Root / "run", std::filesystem::perms::all);
  EXPECT_EQ(InstanceFolder(fallback), fallback);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceFolder(fallback), fallback);
  EXPECT_EQ(InstanceFolder("/tmp"), "");
  EXPECT_EQ(InstanceFolder("relative"), "");
}

// A folder that cannot be locked (a file system without locks, no read access for the
// lock) keeps nobody apart: the calculator runs but never saves, and says why; a second
// start still finds the first by its socket and gives way.
TEST_F(SingleInstance, AFolderThatCannotBeLockedRunsWithoutSaving) {
  const std::string state = (Root / "state").string();
  const std::string folder = InstanceFolder(state);
  FileOps& ops = CurrentFileOps();
  ops.Lock = [](int, int) {
    errno = ENOLCK;
    return -1;
  };
  InstanceHandle first;
  std::string error;
  EXPECT_EQ(ClaimSingleInstance(state, folder, [] {}, first, &error), InstanceClaim::Unlocked);
  EXPECT_NE(error.find("cannot lock the folder"), std::string::npos) << error;
  InstanceHandle second;
  EXPECT_EQ(ClaimSingleInstance(state, folder, [] {}, second, &error), InstanceClaim::Another);
  first.reset();
  EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::Unlocked);
  ops = RealFileOps();
  EXPECT_EQ(ClaimHere(state, folder), InstanceClaim::First);
}

}  // namespace
