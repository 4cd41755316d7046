// The tape file beside the state file: the tape survives a restart line for line, and a
// file that is no tape is kept aside whole while the calculator starts with an empty tape
// and says so.
#include "app/tape_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/key_tables.h"
#include "platform/private_folders.h"

namespace {

namespace fs = std::filesystem;

class TapeFileTest : public PrivateFolders {
 public:
  fs::path Folder() const { return Root / "state" / "kalvex-se"; }
  fs::path File() const { return Folder() / kTapeFileName; }
  void SetUp() override {
    PrivateFolders::SetUp();
    fs::create_directories(Folder());
  }
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(Folder())) {
      if (e.path().filename().string().rfind("tape.tsv.kept-", 0) == 0) kept.push_back(e.path());
    }
    return kept;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static void Keys(KeySession& session, const std::string& keys) { RunTokens(session, keys); }
};

TEST_F(TapeFileTest, TheTapeSurvivesARestart) {
  std::deque<TapeLine> printed;
  {
    KeySession first;
    TapeKeeper k;
    StartTape(k, first.State().Tape, Folder().string());
    EXPECT_TRUE(k.StartMessage.empty());
    Keys(first, "2 + 3 = 1 / 3 = 360 N 6 I/YR 100000 PV 0 FV PMT 1 / 0 = 7 SHIFT RCL 2 undo");
    EXPECT_TRUE(TapeChanged(k, first.State().Tape));
    ASSERT_TRUE(SaveTape(k, first.State().Tape));
    EXPECT_FALSE(TapeChanged(k, first.State().Tape));
    printed = first.State().Tape.Lines;
  }
  EXPECT_EQ(Read(File()).substr(0, 25), "value\tlabel\n2\t'+\n3\t'=\n5\t*");
  KeySession second;
  TapeKeeper k;
  StartTape(k, second.State().Tape, Folder().string());
  EXPECT_TRUE(k.StartMessage.empty());
  EXPECT_EQ(second.State().Tape.Lines, printed);  // every value to the last bit, every label
  EXPECT_FALSE(TapeChanged(k, second.State().Tape));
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
  ASSERT_TRUE(DecodeTape(text, back, why)) << why;
  EXPECT_EQ(back.Lines, tape.Lines);
}

struct Damage {
  const char* Name;
  std::string Text;
};

TEST_F(TapeFileTest, ADamagedTapeIsKeptAsideAndTheTapeStartsEmpty) {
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
    for (const fs::path& p : KeptAside()) fs::remove(p);
    Write(File(), c.Text);
    KeySession session;
    TapeKeeper k;
    StartTape(k, session.State().Tape, Folder().string());
    EXPECT_TRUE(session.State().Tape.Lines.empty()) << c.Name;
    EXPECT_NE(k.StartMessage.find("tape file damaged"), std::string::npos) << c.Name << ": " << k.StartMessage;
    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u) << c.Name;
    EXPECT_EQ(Read(kept[0]), c.Text) << c.Name;  // kept whole
    // The first save writes the empty tape, so the next start is quiet.
    EXPECT_TRUE(TapeChanged(k, session.State().Tape)) << c.Name;
    ASSERT_TRUE(SaveTape(k, session.State().Tape)) << c.Name;
    EXPECT_EQ(Read(File()), "value\tlabel\n") << c.Name;
  }
}

TEST_F(TapeFileTest, AFolderInThePlaceOfTheTapeIsLeftAlone) {
  fs::create_directory(File());
  KeySession session;
  TapeKeeper k;
  StartTape(k, session.State().Tape, Folder().string());
  // Moved aside like any unusable file: the folder is never written into.
  EXPECT_FALSE(k.StartMessage.empty());
  Keys(session, "1 + 1 =");
  EXPECT_TRUE(SaveTape(k, session.State().Tape));
  EXPECT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(KeptAside().size(), 1u);
}

}  // namespace
