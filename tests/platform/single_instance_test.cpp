// One calculator per user: the second claim is turned away and knocks on the first.
#include "platform/single_instance.h"

#include <filesystem>
#include <fstream>
#include <future>

#include "platform/private_folders.h"

namespace {

class SingleInstance : public PrivateFolders {};

TEST_F(SingleInstance, TheSecondClaimKnocksOnTheFirst) {
  const std::string folder = InstanceFolder("/tmp");
  ASSERT_EQ(folder, (Root / "run").string());
  // A socket file left by a calculator that is gone does not stand in the way.
  std::ofstream(Root / "run" / "kalvex-se.socket") << "stale";

  std::promise<void> knocked;
  InstanceHandle first;
  std::string error;
  ASSERT_EQ(ClaimSingleInstance(folder, [&] { knocked.set_value(); }, first, error), InstanceClaim::First) << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(std::filesystem::status(Root / "run" / "kalvex-se.socket").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  InstanceHandle second;
  EXPECT_EQ(ClaimSingleInstance(folder, [] {}, second, error), InstanceClaim::Another);
  knocked.get_future().wait();

  first.reset();
  InstanceHandle third;
  EXPECT_EQ(ClaimSingleInstance(folder, [] {}, third, error), InstanceClaim::First);
}

// A folder others may enter is not used for the lock.
TEST_F(SingleInstance, OnlyAPrivateFolderHoldsTheLock) {
  const std::string fallback = (Root / "state").string();
  std::filesystem::permissions(Root / "state", std::filesystem::perms::owner_all);
  std::filesystem::permissions(Root / "run", std::filesystem::perms::all);
  EXPECT_EQ(InstanceFolder(fallback), fallback);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(InstanceFolder(fallback), fallback);
  EXPECT_EQ(InstanceFolder("/tmp"), "");
  EXPECT_EQ(InstanceFolder("relative"), "");
}

}  // namespace
