// A fresh set of XDG folders for one test process, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class PrivateFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kalvex-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Root = pattern;
    for (const char* name : {"state", "config", "run"}) std::filesystem::create_directory(Root / name);
    std::filesystem::permissions(Root / "run", std::filesystem::perms::owner_all);
    setenv("XDG_STATE_HOME", (Root / "state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (Root / "run").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(Root); }

  std::filesystem::path Root;  // holds state/, config/ and run/
};
