// The schedule's settings beside the state file: every setting survives a restart, nothing
// is written until one changes, and a file that is not such a file is kept aside while the
// schedule starts as AMORT shows it.
#include "app/schedule_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/state_keeper.h"
#include "support/state_folder.h"

namespace {

namespace fs = std::filesystem;

class ScheduleFileTest : public StateFolderTest {
 public:
  fs::path File() const { return Folder() / kScheduleFileName; }
  void SetUp() override {
    PrivateFolders::SetUp();
    fs::create_directories(Folder());
  }
  size_t KeptAside() const { return KeptAsideFrom(kScheduleFileName).size(); }
};

// The window's keeping of the user's state folder, with the schedule's settings in it.
struct Kept {
  CalcState State;
  StateKeeper Keeper;
  Kept(ScheduleOptions& options, bool owner) {
    Keeper.Schedule = &options;
    StartKeeping(Keeper, State, owner);
  }
  bool Unsaved() { return ::Unsaved(Keeper, State); }
  bool Save() {
    SaveNow(Keeper, State);
    return Keeper.Settings.Problem.empty();
  }
};

ScheduleOptions Everything() {
  ScheduleOptions o;
  o.CloseBalance = true;
  o.FirstDate = ParseIsoDate("2024-02-29");
  o.Years = ScheduleYears::Calendar;
  o.YearView = true;
  return o;
}

TEST_F(ScheduleFileTest, EverySettingSurvivesARestart) {
  {
    ScheduleOptions o;
    Kept k(o, true);
    EXPECT_EQ(o, ScheduleOptions{});
    // The defaults are not written: a user who never touched the schedule has no file.
    ASSERT_TRUE(k.Save());
    EXPECT_FALSE(k.Unsaved());
    EXPECT_FALSE(fs::exists(File()));
    o = Everything();
    EXPECT_TRUE(k.Unsaved());
    ASSERT_TRUE(k.Save());
    EXPECT_FALSE(k.Unsaved());
  }
  EXPECT_EQ(ReadFileText(File()),
            "schedule settings\nfirst date\t2024-02-29\nyears\tcalendar\nclose balance\ton\nview\tyears\n");
  ScheduleOptions again;
  {
    Kept k(again, true);
    EXPECT_EQ(again, Everything());
    EXPECT_TRUE(k.Keeper.PanelMessage.empty());
  }
  // A calculator that does not own the folder reads the settings and never writes them.
  ScheduleOptions onlyRead;
  Kept reader(onlyRead, false);
  EXPECT_EQ(onlyRead, Everything());
  onlyRead = ScheduleOptions{};
  reader.Save();
  EXPECT_EQ(ReadFileText(File()), EncodeScheduleSettings(Everything()));
}

TEST_F(ScheduleFileTest, OddFilesAreKeptAsideAndTheDefaultsStart) {
  const std::string good = EncodeScheduleSettings(Everything());
  const struct {
    std::string Text;
    const char* Why;
    const char* ReadWhy = nullptr;  // what reading the file says, where it differs
  } cases[] = {
      {"", "no header"},
      {"schedule settings\n", "no line first date"},
      {"schedule settings\nfirst date\t2023-02-29\nyears\tloan\nclose balance\toff\nview\tperiods\n",
       "no date in first date"},
      {"schedule settings\nfirst date\tnone\nyears\tfiscal\nclose balance\toff\nview\tperiods\n", "no line years"},
      {"schedule settings\nfirst date\tnone\nyears\tloan\nclose balance\tyes\nview\tperiods\n",
       "no line close balance"},
      {"schedule settings\nfirst date\tnone\nyears\tloan\nclose balance\toff\n", "no line view"},
      {good + "more\n", "lines after the settings"},
      {good.substr(0, good.size() - 1), "no line view"},
      {std::string(kScheduleFileLimit + 1, 'x'), "larger than the settings can be",
       "it is longer than 1024 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 80));
    ScheduleOptions decoded = Everything();
    std::string why;
    EXPECT_FALSE(DecodeScheduleSettings(c.Text, decoded, &why));
    EXPECT_EQ(why, c.Why);
    EXPECT_EQ(decoded, Everything());  // untouched

    WriteFileText(File(), c.Text);
    const size_t before = KeptAside();
    ScheduleOptions o;
    Kept k(o, true);
    EXPECT_EQ(o, ScheduleOptions{});
    EXPECT_EQ(KeptAside(), before + 1);
    EXPECT_NE(k.Keeper.PanelMessage.find("schedule settings file damaged (" + std::string(c.ReadWhy ? c.ReadWhy : c.Why) + ")"),
              std::string::npos)
        << k.Keeper.PanelMessage;
    // The defaults are written at the first save, over nothing of the user's.
    EXPECT_TRUE(k.Unsaved());
    ASSERT_TRUE(k.Save());
    ScheduleOptions back = Everything();
    std::string readWhy;
    EXPECT_TRUE(DecodeScheduleSettings(ReadFileText(File()), back, &readWhy)) << readWhy;
    EXPECT_EQ(back, ScheduleOptions{});
  }
}

}  // namespace
