// The statistics points beside the state file: the list survives a restart entry for entry,
// is saved only when it changed, and a file that is not such a file is kept aside while the
// sums keep answering.
#include "app/stat_points_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/state_keeper.h"
#include "desk/tables.h"
#include "platform/private_folders.h"
#include "support/key_tables.h"

namespace {

namespace fs = std::filesystem;

class StatPointsFileTest : public PrivateFolders {
 public:
  fs::path Folder() const { return Root / "state" / "kalvex-se"; }
  fs::path File() const { return Folder() / kStatPointsFileName; }
  void SetUp() override {
    PrivateFolders::SetUp();
    fs::create_directories(Folder());
  }
  size_t KeptAside() const {
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(Folder())) {
      if (e.path().filename().string().rfind("points.tsv.kept-", 0) == 0) ++kept;
    }
    return kept;
  }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(StatPointsFileTest, TheListSurvivesARestart) {
  std::string page;
  {
    KeySession first;
    StateKeeper k;
    StartKeeping(k, first.State(), true);
    RunTokens(first, "0.1 S+ 1 SHIFT +/- 300 +/- S+ 0.1 SHIFT S+ 3 INPUT 123456789012 S+ 2 +/- S+");
    EXPECT_TRUE(Unsaved(k, first.State()));
    SaveNow(k, first.State());
    EXPECT_FALSE(Unsaved(k, first.State()));
    // A step taken back and put again names the same list: the file already holds it.
    first.Undo();
    EXPECT_NE(k.PointsSaved, first.State().Points.Version());
    first.Redo();
    EXPECT_EQ(k.PointsSaved, first.State().Points.Version());
    ASSERT_TRUE(SaveAtClose(k, first.State()));
    page = ToTsv(StatisticsTable(first.State()));
  }
  KeySession second;
  StateKeeper k;
  StartKeeping(k, second.State(), true);
  EXPECT_TRUE(k.PanelMessage.empty()) << k.PanelMessage;
  EXPECT_EQ(ToTsv(StatisticsTable(second.State())), page);
  EXPECT_EQ(StatisticsTable(second.State()).Note, "");
  EXPECT_EQ(k.PointsSaved, second.State().Points.Version());
}

TEST_F(StatPointsFileTest, AFileThatIsNoListIsKeptAside) {
  {
    KeySession first;
    StateKeeper k;
    StartKeeping(k, first.State(), true);
    RunTokens(first, "4 S+ 6 S+");
    ASSERT_TRUE(SaveAtClose(k, first.State()));
  }
  for (const char* damage : {"statistics points\nolder entries\t0\n\u03A3+\tnot a number\n", "no header\n",
                             "statistics points\nolder entries\t0\n\u03A3*\t0x1p+2\n",
                             "statistics points\nolder entries\t0\n\u03A3+\t0x1p+2"}) {
    Write(File(), damage);
    const size_t before = KeptAside();
    KeySession s;
    StateKeeper k;
    StartKeeping(k, s.State(), true);
    EXPECT_EQ(KeptAside(), before + 1) << damage;
    EXPECT_NE(k.PanelMessage.find("statistics points file damaged"), std::string::npos) << k.PanelMessage;
    // The sums are the state file's: the results stand, and the page says the list is short.
    EXPECT_EQ(s.State().Registers.StorageRegisters[kStatCountRegister], 2);
    EXPECT_EQ(s.State().Points.Size(), 0u);
    EXPECT_NE(StatisticsTable(s.State()).Note.find("entered before"), std::string::npos);
  }
}

TEST(StatPointsCodec, ReadsBackBitForBitAndRefusesTheRest) {
  StatPointList list;
  list.Append({.X = 0.1, .Y = 0, .Removal = false, .Pair = false});
  list.Append({.X = -1e-300, .Y = 1.7976931348623157e308, .Removal = false, .Pair = true});
  list.Append({.X = 0.1, .Y = 0, .Removal = true, .Pair = false});
  const std::string text = EncodeStatPoints(list);
  StatPointList back;
  std::string why;
  ASSERT_TRUE(DecodeStatPoints(text, back, &why)) << why;
  ASSERT_EQ(back.Size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back[i], list[i]);
  EXPECT_EQ(back.NetCount(), 1);
  // Each refusal leaves the list as it was.
  for (const std::string& bad : {text.substr(0, text.size() - 1), std::string("statistics points\nolder entries\t-1\n"),
                                 text + "\u03A3+\tinf\n", text + "\u03A3+\t0x1p+1\t\n"}) {
    StatPointList kept = back;
    EXPECT_FALSE(DecodeStatPoints(bad, kept, &why)) << bad;
    EXPECT_EQ(kept.Version(), back.Version());
  }
}

}  // namespace
