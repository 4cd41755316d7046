// The file a name typed at Ctrl+S stands for.
#include <gtest/gtest.h>

#include "app/window_events.h"

namespace {

TEST(CsvPath, TypedNamesBecomeFiles) {
  const struct {
    const char* Typed;
    const char* Path;
  } cases[] = {
      {"budget", "/docs/budget.csv"},                       // a bare name: the CSV file asked for
      {"budget.csv", "/docs/budget.csv"},
      {"budget.txt", "/docs/budget.txt"},                   // an extension of the user's own stays
      {"~/q3/plan", "/home/u/q3/plan.csv"},
      {"~", "/home/u"},                                     // a folder: said to be no file when saved
      {"/tmp/x.y/plan", "/tmp/x.y/plan.csv"},               // a dot in a folder's name is no extension
      {"sub/plan.2026", "/docs/sub/plan.2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvPathFor(c.Typed, "/home/u", "/docs"), c.Path) << c.Typed;
}

}  // namespace
