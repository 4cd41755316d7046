// The files kept beside the state (the state file, the tape, the statistics sums) against
// odd things at their paths, in one table: what the start takes in, what it sets aside or
// leaves alone, what the user is told, and what the disk holds after the next save.
// Nothing the user had is ever overwritten, followed through a link, or lost silently.
#include "app/kept_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/stat_points_file.h"
#include "app/stat_sums_file.h"
#include "app/state_file.h"
#include "app/state_keeper.h"
#include "app/tape_file.h"
#include "calculator/resets.h"
#include "calculator/text.h"
#include "platform/file_system.h"
#include "support/state_folder.h"

namespace {

namespace fs = std::filesystem;


// One of the three files: its name and a whole file of it that says something.
struct Kind {
  const char* FileName;
  std::function<std::string()> Good;            // a file as a calculator wrote it
  std::function<bool(const CalcState&)> Taken;  // the calculator holds what Good said
};

const Kind kKinds[] = {
    {"kalv200se",
     [] {
       CalcState s;
       ResetStoredState(s);
       s.Registers.StorageRegisters[1] = 5;
       const StateBytes b = EncodeState(s);
       return std::string(b.begin(), b.end());
     },
     [](const CalcState& s) { return s.Registers.StorageRegisters[1] == 5; }},
    {"tape.tsv", [] { return std::string("value\tlabel\n42\tSTO 1\n"); },
     [](const CalcState& s) { return s.Tape.Lines.size() == 1 && s.Tape.Lines[0].Value == 42; }},
    {"statistics.tsv",
     [] {
       StatShift h;
       h.X0 = 1000;
       return EncodeStatSums(h);
     },
     [](const CalcState& s) { return s.Shift.X0 == 1000; }},
    {"points.tsv",
     [] {
       StatPointList points;
       points.Append({.X = 1000, .Y = 0, .Removal = false, .Pair = false});
       return EncodeStatPoints(points);
     },
     [](const CalcState& s) { return s.Points.Size() == 1 && s.Points[0].X == 1000; }},
};

// What a start makes of it.
enum class Expect { Taken, Fresh, KeptAside, LeftAlone };

struct OddThing {
  const char* Name;
  std::function<void(const fs::path& at, const fs::path& elsewhere, const Kind& kind)> Make;
  Expect What;
};

const OddThing kOddThings[] = {
    {"nothing", [](const fs::path&, const fs::path&, const Kind&) {}, Expect::Fresh},
    {"a good file", [](const fs::path& at, const fs::path&, const Kind& k) { WriteFileText(at, k.Good()); }, Expect::Taken},
    {"a 40 KB text", [](const fs::path& at, const fs::path&, const Kind&) { WriteFileText(at, std::string(40000, 'x')); },
     Expect::KeptAside},
    {"a good file cut short",
     [](const fs::path& at, const fs::path&, const Kind& k) {
       const std::string good = k.Good();
       WriteFileText(at, good.substr(0, good.size() - 3));
     },
     Expect::KeptAside},
    {"an empty file", [](const fs::path& at, const fs::path&, const Kind&) { WriteFileText(at, ""); }, Expect::KeptAside},
    {"a folder", [](const fs::path& at, const fs::path&, const Kind&) { fs::create_directory(at); }, Expect::KeptAside},
    {"a FIFO", [](const fs::path& at, const fs::path&, const Kind&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
     Expect::KeptAside},
    // A link is never followed: not to a good file (a dotfiles folder), not to the user's
    // document, not dangling.
    {"a link to a good file",
     [](const fs::path& at, const fs::path& elsewhere, const Kind& k) {
       WriteFileText(elsewhere, k.Good());
       fs::create_symlink(elsewhere, at);
     },
     Expect::LeftAlone},
    {"a link to a document",
     [](const fs::path& at, const fs::path& elsewhere, const Kind&) {
       WriteFileText(elsewhere, "Budget 2027\nrent\t1200\n");
       fs::create_symlink(elsewhere, at);
     },
     Expect::LeftAlone},
    {"a dangling link", [](const fs::path& at, const fs::path&, const Kind&) { fs::create_symlink("/nonexistent/x", at); },
     Expect::LeftAlone},
};

class KeptFileTest : public StateFolderTest {
 public:
  void TearDown() override {
    FailFileCall(0, 0);
    PrivateFolders::TearDown();
  }
};

TEST_F(KeptFileTest, OddThingsAtThePathAreKeptAsideOrLeftAloneNeverOverwritten) {
  for (const Kind& kind : kKinds) {
    for (const OddThing& odd : kOddThings) {
      SCOPED_TRACE(std::string(kind.FileName) + ": " + odd.Name);
      fs::remove_all(Root / "state");
      fs::remove_all(Root / "elsewhere");
      fs::create_directories(Folder());
      const fs::path at = Folder() / kind.FileName;
      const fs::path elsewhere = Root / "elsewhere";
      odd.Make(at, elsewhere, kind);
      const std::string before = fs::exists(elsewhere) ? ReadFileText(elsewhere) : std::string();
      std::error_code ignored;
      const fs::file_type typeBefore = fs::symlink_status(at, ignored).type();

      StateKeeper k;
      CalcState s;
      StartKeeping(k, s, true);
      EXPECT_EQ(kind.Taken(s), odd.What == Expect::Taken);
      EXPECT_EQ(KeptAsideFrom(kind.FileName).size(), odd.What == Expect::KeptAside ? 1u : 0u);
      // The user is told of everything but a good file or none.
      const bool told = !k.StartNotice.empty() || !k.PanelMessage.empty() || !k.NotSaved.empty();
      EXPECT_EQ(told, odd.What == Expect::KeptAside || odd.What == Expect::LeftAlone)
          << ToUtf8(k.StartNotice) << " / " << k.PanelMessage;

      // Work is done and saved: what is left alone stays exactly as it was.
      s.Registers.StorageRegisters[2] = 9;
      AddTapeLine(s.Tape, {.HasValue = true, .Value = 9, .Label = "STO 2"});
      s.Shift.X0 = 7;
      SaveNow(k, s);
      SaveAtClose(k, s);
      if (odd.What == Expect::LeftAlone) {
        EXPECT_EQ(fs::symlink_status(at, ignored).type(), typeBefore);
        if (!before.empty()) {
          EXPECT_EQ(ReadFileText(elsewhere), before);
        }
        EXPECT_NE(SaveStatusText(k) + k.PanelMessage, "");
      } else {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
        EXPECT_EQ(SaveStatusText(k), "");
      }
    }
  }
}

// A file that cannot even be opened (as after a run as another user) is kept aside whole.
TEST_F(KeptFileTest, AnUnreadableFileIsKeptAsideWhole) {
  fs::create_directories(Folder());
  WriteFileText(Folder() / "kalv200se", kKinds[0].Good());
  CurrentFileOps().Open = [](const char* path, int flags, mode_t mode) {
    if (std::string(path).ends_with("/kalv200se")) {
      errno = EACCES;
      return -1;
    }
    return RealFileOps().Open(path, flags, mode);
  };
  StateKeeper k;
  CalcState s;
  StartKeeping(k, s, true);
  CurrentFileOps() = RealFileOps();
  EXPECT_EQ(k.StartNotice, kStateKeptAside);
  ASSERT_EQ(KeptAsideFrom("kalv200se").size(), 1u);
  CalcState kept;
  EXPECT_EQ(LoadStateFile(kept, KeptAsideFrom("kalv200se")[0].string(), false).What, StateLoad::Outcome::Loaded);
  EXPECT_EQ(kept.Registers.StorageRegisters[1], 5.0);  // the user's work is all there
}

// Every call the file layer makes at a start and a save, failed once: the start never loses
// what the files held (in place or kept aside whole), says what failed, and a later save
// writes the work once the calls work again.
TEST_F(KeptFileTest, EveryFileCallFailedOnceLosesNothing) {
  auto fresh = [this] {
    fs::remove_all(Root / "state");
    fs::create_directories(Folder());
    for (const Kind& kind : kKinds) WriteFileText(Folder() / kind.FileName, kind.Good());
  };
  auto run = [](StateKeeper& k, CalcState& s) {
    StartKeeping(k, s, true);
    s.Registers.StorageRegisters[2] = 9;
    AddTapeLine(s.Tape, {.HasValue = true, .Value = 9, .Label = "STO 2"});
    SaveNow(k, s);
  };
  fresh();
  {
    StateKeeper k;
    CalcState s;
    FailFileCall(0, 0);
    run(k, s);
  }
  const int calls = FileCallsMade();
  ASSERT_GT(calls, 10);
  for (int n = 1; n <= calls; ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls));
    fresh();
    StateKeeper k;
    CalcState s;
    FailFileCall(n, EIO);
    run(k, s);
    FailFileCall(0, 0);
    // Each good file is where it was (read, or not written over), or kept aside whole.
    for (const Kind& kind : kKinds) {
      const fs::path at = Folder() / kind.FileName;
      const std::vector<fs::path> kept = KeptAsideFrom(kind.FileName);
      if (!kept.empty()) {
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadFileText(kept[0]), kind.Good()) << kind.FileName;
      } else {
        EXPECT_TRUE(fs::exists(at)) << kind.FileName;
      }
    }
    // No temporary is left of a save that failed.
    for (const auto& e : fs::directory_iterator(Folder())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "kalv200se" || name == "tape.tsv" || name == "statistics.tsv" || name == "points.tsv" ||
                  name.find(".kept-") != std::string::npos)
          << name;
    }
    // What did not reach the disk is said, and the next save puts it there.
    SaveNow(k, s);
    if (k.State.Owner) {
      EXPECT_EQ(k.State.Problem, "");
      CalcState onDisk;
      LoadStateFile(onDisk, (Folder() / "kalv200se").string(), false);
      EXPECT_EQ(onDisk.Registers.StorageRegisters[2], 9.0);
    } else {
      EXPECT_NE(SaveStatusText(k), "");
    }
  }
}

}  // namespace
