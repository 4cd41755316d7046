// The shifted statistics sums beside the state file: they survive a restart bit for bit, so
// offset data keep their twelve digits, and a file that is not such a file is kept aside
// while the statistics answer from the registers' sums.
#include "app/stat_sums_file.h"

#include "app/state_keeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/state_file.h"
#include "support/key_tables.h"
#include "support/state_folder.h"

namespace {

namespace fs = std::filesystem;

class StatSumsFileTest : public StateFolderTest {
 public:
  fs::path File() const { return Folder() / kStatSumsFileName; }
  void SetUp() override {
    PrivateFolders::SetUp();
    fs::create_directories(Folder());
  }
  size_t KeptAside() const { return KeptAsideFrom(kStatSumsFileName).size(); }
  static std::string Keys(KeySession& session, const std::string& keys) {
    RunTokens(session, keys);
    return session.Report().Line;
  }
};

bool SameBits(const StatShift& a, const StatShift& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(StatSumsFileTest, OffsetDataKeepTheirDigitsAcrossARestart) {
  StatShift saved;
  {
    KeySession first;
    StateKeeper k;
    StartKeeping(k, first.State(), true);
    EXPECT_TRUE(k.PanelMessage.empty());
    Keys(first, "1000000001 INPUT 5 S+ 1000000002 INPUT 6.5 S+ 1000000003 INPUT 8 S+ 1000000010 S+ 1000000010 SHIFT S+");
    EXPECT_TRUE(Unsaved(k, first.State()));
    ASSERT_TRUE(SaveAtClose(k, first.State()));
    EXPECT_FALSE(Unsaved(k, first.State()));
    saved = first.State().Shift;
  }
  KeySession second;
  StateKeeper k;
  StartKeeping(k, second.State(), true);
  EXPECT_TRUE(SameBits(second.State().Shift, saved));
  EXPECT_EQ(Keys(second, "SHIFT 8"), "sx=1.00");
  EXPECT_EQ(Keys(second, "1000000000 SHIFT 5 SHIFT K"), "m=1.50");
  // Without the file the registers' sums answer, and they cannot give these digits.
  fs::remove(File());
  KeySession third;
  StateKeeper none;
  StartKeeping(none, third.State(), true);
  EXPECT_TRUE(none.PanelMessage.empty());
  EXPECT_EQ(Keys(third, "SHIFT 8"), "error: statistics");
}

// Every number reads back bit for bit, those no sum should hold too.
TEST_F(StatSumsFileTest, TheTextReadsBackBitForBit) {
  StatShift h;
  h.X0 = 0.1;
  h.Y0 = -0.0;
  h.Dx = {1e-300, -3e-317};
  h.Dy = {std::numeric_limits<double>::max(), 1};
  h.Dxx = {1.0 / 3, 2e-17};
  h.Dxy = {-7, 0};
  h.Registers[1] = std::numeric_limits<double>::infinity();
  h.Registers[5] = std::nextafter(1.0, 2.0);
  StatShift back;
  std::string why;
  ASSERT_TRUE(DecodeStatSums(EncodeStatSums(h), back, &why)) << why;
  EXPECT_TRUE(SameBits(back, h));
}

// What is not such a file is refused with a reason, and the sums stay as they were.
TEST_F(StatSumsFileTest, DamagedTextIsRefused) {
  const std::string good = EncodeStatSums(StatShift{});
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string Text;
    const char* Why;
  } cases[] = {
      {"", "no header"},
      {"statistics\n", "no header"},
      {good.substr(0, good.size() - 1), "no line registers"},
      {replaced("dy\t", "dz\t"), "no line dy"},
      {replaced("dx\t0p+0\t0p+0", "dx\t0p+0"), "too few numbers in dx"},
      {replaced("x0\t0p+0", "x0\t0p+0 "), "more than numbers in x0"},
      {replaced("y0\t0p+0", "y0\tzero"), "no number in y0"},
      {replaced("x0\t0p+0", "x0\t0p+0\t1p+0"), "more than numbers in x0"},
      {good + "more\n", "lines after the sums"},
      {std::string(kStatSumsFileLimit + 1, 'x'), "larger than the sums can be"},
  };
  for (const auto& c : cases) {
    StatShift h;
    h.X0 = 42;
    std::string why;
    EXPECT_FALSE(DecodeStatSums(c.Text, h, &why)) << c.Text;
    EXPECT_EQ(why, c.Why) << c.Text;
    EXPECT_EQ(h.X0, 42);
  }
}

TEST_F(StatSumsFileTest, ADamagedFileIsKeptAsideAndTheRegistersAnswer) {
  WriteFileText(File(), "statistics sums shifted by the first point\nx0\tnonsense\n");
  KeySession session;
  StateKeeper k;
  StartKeeping(k, session.State(), true);
  EXPECT_EQ(k.PanelMessage,
            "statistics sums file damaged (no number in x0): kept aside, statistics from the registers' sums");
  EXPECT_EQ(KeptAside(), 1u);
  EXPECT_FALSE(fs::exists(File()));
  // The next save writes the sums as they stand.
  Keys(session, "4 S+ 6 S+");
  SaveNow(k, session.State());
  StatShift back;
  std::string why;
  EXPECT_TRUE(DecodeStatSums(ReadFileText(File()), back, &why)) << why;
  EXPECT_TRUE(SameBits(back, session.State().Shift));
}

}  // namespace
