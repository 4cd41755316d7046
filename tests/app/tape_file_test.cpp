// The tape file beside the state file: the tape survives a restart line for line, and a
// file that is no tape is kept aside whole while the calculator starts with an empty tape
// and says so.
#include "app/tape_file.h"

#include "app/state_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/key_tables.h"
#include "support/state_folder.h"

namespace {

namespace fs = std::filesystem;

class TapeFileTest : public StateFolderTest {
 public:
  fs::path File() const { return Folder() / kTapeFileName; }
  void SetUp() override {
    PrivateFolders::SetUp();
    fs::create_directories(Folder());
  }
  std::vector<fs::path> KeptAside() const { return KeptAsideFrom(kTapeFileName); }
  static void Keys(KeySession& session, const std::string& keys) { RunTokens(session, keys); }
};

TEST_F(TapeFileTest, TheTapeSurvivesARestart) {
  std::deque<TapeLine> printed;
  {
    KeySession first;
    StateKeeper k;
    StartKeeping(k, first.State(), true);
    EXPECT_TRUE(k.PanelMessage.empty());
    Keys(first, "2 + 3 = 1 / 3 = 360 N 6 I/YR 100000 PV 0 FV PMT 1 / 0 = 7 SHIFT RCL 2 undo");
    EXPECT_TRUE(Unsaved(k, first.State()));
    ASSERT_TRUE(SaveAtClose(k, first.State()));
    EXPECT_FALSE(Unsaved(k, first.State()));
    printed = first.State().Tape.Lines;
  }
  EXPECT_EQ(ReadFileText(File()).substr(0, 25), "value\tlabel\n2\t'+\n3\t'=\n5\t*");
  KeySession second;
  StateKeeper k;
  StartKeeping(k, second.State(), true);
  EXPECT_TRUE(k.PanelMessage.empty());
  EXPECT_EQ(second.State().Tape.Lines, printed);  // every value to the last bit, every label
  EXPECT_FALSE(Unsaved(k, second.State()));
  EXPECT_TRUE(KeptAside().empty());
}

TEST_F(TapeFileTest, TheFullTapeFitsTheFileAndComesBack) {
  TapeRecord tape;
  for (size_t i = 0; i < kTapeLimit + 5; ++i) {
    AddTapeLine(tape, {.HasValue = true, .Value = -1234567.89012 - static_cast<double>(i), .Label = "AMORT 100–111 PRIN"});
  }
  const std::string text = EncodeTape(tape);
  EXPECT_LT(text.size(), kTapeFileLimit);
  TapeRecord back;
  std::string why;
  ASSERT_TRUE(DecodeTape(text, back, &why)) << why;
  EXPECT_EQ(back.Lines, tape.Lines);
}

struct Damage {
  const char* Name;
  std::string Text;
};

// What is no tape is refused with a reason, and the tape stays as it was. (Kept aside at a
// start: kept_file_test.cpp.)
TEST_F(TapeFileTest, DamagedTextIsRefused) {
  const std::string good = "value\tlabel\n2\t'+\n";
  std::string tooMany = "value\tlabel\n";
  for (size_t i = 0; i <= kTapeLimit; ++i) tooMany += "1\t'+\n";
  const Damage cases[] = {
      {"no header", "2\t+\n"},
      {"a value that is no number", good + "12x\t'=\n"},
      {"three columns", good + "1\t2\t3\n"},
      {"cut short", good + "5\t*"},
      {"a control character", good + "5\t\x01\n"},
      {"invalid UTF-8", good + "5\t\xC3\n"},
      {"an endless number", good + "1E+999\tN\n"},
      {"more lines than the tape keeps", tooMany},
      {"larger than a tape can be", std::string(kTapeFileLimit + 10, 'x')},
  };
  for (const Damage& c : cases) {
    TapeRecord tape;
    AddTapeLine(tape, {.HasValue = true, .Value = 1, .Label = "kept"});
    std::string why;
    EXPECT_FALSE(DecodeTape(c.Text, tape, &why)) << c.Name;
    EXPECT_FALSE(why.empty()) << c.Name;
  }
}

// A damaged tape file at the start: kept aside whole, the tape starts empty and the panel
// says so; the first save writes the empty tape, so the next start is quiet.
TEST_F(TapeFileTest, ADamagedTapeIsKeptAsideAndTheTapeStartsEmpty) {
  WriteFileText(File(), "value\tlabel\n5\t*");
  KeySession session;
  StateKeeper k;
  StartKeeping(k, session.State(), true);
  EXPECT_TRUE(session.State().Tape.Lines.empty());
  EXPECT_NE(k.PanelMessage.find("tape file damaged"), std::string::npos) << k.PanelMessage;
  const std::vector<fs::path> kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFileText(kept[0]), "value\tlabel\n5\t*");  // kept whole
  EXPECT_TRUE(Unsaved(k, session.State()));
  SaveNow(k, session.State());
  EXPECT_EQ(ReadFileText(File()), "value\tlabel\n");
}

}  // namespace
