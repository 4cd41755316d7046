// Jobs as the user meets them: switching in the middle of keying and of a pending
// calculation, one job's NPV never reaching another's PV, names of any text, a damaged
// job folder or index kept aside, a second calculator that never writes, and the default
// job's file the very file a calculator without jobs writes.
#include "app/jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/state_file.h"
#include "calculator/resets.h"
#include "keypad/key_tokens.h"
#include "platform/file_system.h"
#include "platform/private_folders.h"
#include "support/state_folder.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder with what it holds.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    files[e.path().string()] = e.is_regular_file() ? ReadFileText(e.path()) : std::string("<folder>");
  }
  return files;
}

// A calculator as the window runs one: a session, its keeper, its jobs.
struct Desk {
  KeySession Session;
  StateKeeper Keeper;
  JobShelf Jobs;
  ScheduleOptions Schedule;

  explicit Desk(bool owner = true) {
    ResetTransientState(Session.State());
    Keeper.Schedule = &Schedule;
    StartKeeping(Keeper, Session.State(), owner);
    OpenJobShelf(Jobs, Keeper.Folder, owner);
    OpenJobAtStart(Jobs, Session, Keeper);
    Session.ClearLine();
  }
  std::string Keys(const std::string& keys) {
    std::vector<KeyToken> tokens;
    std::string error;
    EXPECT_TRUE(ParseTokens(keys, tokens, error)) << error;
    for (const KeyToken& t : tokens) Session.Run(t);
    return Session.Report().Line;
  }
  std::string Make(const std::string& name) {
    std::string folder;
    std::string why;
    EXPECT_TRUE(AddJob(Jobs, name, folder, &why)) << why;
    return folder;
  }
  void Open(const std::string& folder) {
    std::string why;
    ASSERT_TRUE(SwitchJob(Jobs, Session, Keeper, folder, &why)) << why;
  }
  void Close() {
    Session.Finish();
    EXPECT_TRUE(SaveAtClose(Keeper, Session.State()));
    FinishDeletes(Jobs);
  }
};

class JobsTest : public PrivateFolders {
 public:
  fs::path StateFolder() const { return Root / "state" / "kalvex-se"; }
  fs::path JobsFolder() const { return StateFolder() / "jobs"; }
};

// The number half keyed and the calculation pending in each job are there when the user
// comes back, and so is each job's own undo history.
TEST_F(JobsTest, SwitchingKeepsKeyingPendingAndUndoOfEachJob) {
  Desk desk;
  const std::string other = desk.Make("Plant B");
  EXPECT_EQ(desk.Keys("5 SHIFT RCL 1 12 + 3"), "12.00+3");
  desk.Open(other);
  EXPECT_EQ(desk.Session.Report().Line, "0.00");
  EXPECT_EQ(desk.Keys("7 SHIFT RCL 1 8 SHIFT RCL 2 7 * 2"), "7.00\u00D72");
  desk.Open("");
  EXPECT_EQ(desk.Session.Report().Line, "12.00+3");
  EXPECT_EQ(desk.Keys("4 ="), "46.00");  // 12 + 34: the number went on being keyed
  desk.Open(other);
  EXPECT_EQ(desk.Session.Report().Line, "7.00\u00D72");
  EXPECT_EQ(desk.Keys("="), "14.00");
  // Each job's Ctrl+Z takes back its own steps: here STO 2 ...
  EXPECT_EQ(desk.Keys("undo RCL 2"), "0.00");
  EXPECT_EQ(desk.Keys("RCL 1"), "7.00");
  // ... and here STO 1 (one history for both would bring back the other job's R1 of 7).
  desk.Open("");
  EXPECT_EQ(desk.Keys("RCL 1"), "5.00");
  EXPECT_EQ(desk.Keys("undo RCL 1"), "0.00");
  desk.Close();
}

// The issue's own case: an NPV in one job stores in its PV, and the mortgage's PV in the
// other job stays; after a restart too.
TEST_F(JobsTest, AJobsNpvNeverTouchesAnothersPv) {
  {
    Desk desk;
    desk.Keys("300000 PV 360 N 6.5 I/YR");
    desk.Open(desk.Make("Plant B"));
    EXPECT_EQ(desk.Keys("1000 +/- CFJ 300 CFJ 400 CFJ 500 CFJ 10 I/YR SHIFT PRC"), "npv=178.64");
    EXPECT_EQ(desk.Keys("RCL PV"), "pv=178.64");
    desk.Open("");
    EXPECT_EQ(desk.Keys("RCL PV"), "pv=300,000.00");
    EXPECT_EQ(desk.Keys("RCL I/YR"), "i/yr=6.50");
    const std::vector<JobRow> rows = JobRows(desk.Jobs, desk.Session.State(), desk.Keeper);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Summary, "PV 300,000.00 \u00B7 360 N \u00B7 6.50 %");
    EXPECT_TRUE(rows[0].Current);
    EXPECT_EQ(rows[1].Summary, "4 flows \u00B7 NPV 178.64");
    desk.Close();
  }
  Desk again;
  EXPECT_EQ(again.Keys("RCL PV"), "pv=300,000.00");
  again.Open(FindJobByName(again.Jobs, "Plant B")->Folder);
  EXPECT_EQ(again.Keys("RCL PV"), "pv=178.64");
  again.Close();
  // The job in use at the close is the one the next start opens.
  Desk third;
  EXPECT_EQ(CurrentJob(third.Jobs).Name, "Plant B");
  EXPECT_EQ(third.Keys("RCL PV"), "pv=178.64");
}

// A name is the user's text and never a path: whatever it holds, the job's folder is one
// the program named, nothing is made elsewhere, and the name reads back the same.
TEST_F(JobsTest, NamesOfAnyTextAreKeptAndNeverPaths) {
  std::string longest;
  for (int i = 0; i < 999; ++i) longest += "\u00E9";  // 999 characters of two bytes
  longest += "x";
  const std::vector<std::string> names = {"../../escape", "a/b/c", ".", "..", "Smith\nmortgage", "tab\there",
                                          "back\\slash \\n", " spaced ", "\u6708\u8CE6 \U0001F3E0", longest};
  {
    Desk desk;
    for (const std::string& name : names) {
      const std::string folder = desk.Make(name);
      EXPECT_TRUE(IsJobFolderName(folder)) << folder;
      EXPECT_TRUE(fs::is_directory(JobsFolder() / folder));
    }
    desk.Close();
  }
  // Only the index and the generated folders are in jobs/, and nothing beside the state folder.
  for (const auto& e : fs::directory_iterator(JobsFolder())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "index.tsv" || IsJobFolderName(name)) << name;
  }
  EXPECT_FALSE(fs::exists(Root / "state" / "escape"));
  EXPECT_FALSE(fs::exists(StateFolder() / "a"));
  Desk again;
  ASSERT_EQ(again.Jobs.List.Jobs.size(), names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(again.Jobs.List.Jobs[i + 1].Name, names[i]);

  // What cannot be a name is refused, and nothing changes.
  const JobIndex before = again.Jobs.List;
  for (const std::string& bad : {std::string(), longest + "y", std::string("\xC3\x28"), std::string("a/b/c")}) {
    std::string folder;
    std::string why;
    EXPECT_FALSE(AddJob(again.Jobs, bad, folder, &why)) << bad;
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(again.Jobs.List, before);
}

// The index read strictly: what a hand or a crash could leave is refused with a reason.
TEST_F(JobsTest, ADamagedIndexIsRefused) {
  const std::string head = "kalvex-se jobs\t1\ncurrent\t\njob\t\tMain\n";
  const std::pair<std::string, const char*> cases[] = {
      {"kalvex-se jobs\t2\n" + head.substr(17), "not a jobs index"},
      {head + "job\tjob-1\tbad \\q escape\n", "bad escape"},
      {head + "job\t../x\tEscape\n", "no folder of ours"},
      {head + "job\tjob-01\tLeading zero\n", "no folder of ours"},
      {head + "job\tjob-1\tMain\n", "already"},
      {head + "job\tjob-1\tA\njob\tjob-1\tB\n", "a folder twice"},
      {head + "job\tjob-1\t\xC3\x28\n", "text"},
      {head + "job\tjob-1\t" + std::string(1001, 'x') + "\n", "at most 1000"},
      {"kalvex-se jobs\t1\ncurrent\tjob-9\njob\t\tMain\n", "not listed"},
      {"kalvex-se jobs\t1\njob\t\tMain\n", "no current job"},
      {"kalvex-se jobs\t1\ncurrent\t\n", "no default job"},
      {head.substr(0, head.size() - 1), "whole line"},
  };
  for (const auto& [bytes, said] : cases) {
    JobIndex index;
    std::string why;
    EXPECT_FALSE(DecodeJobIndex(bytes, index, &why)) << bytes;
    EXPECT_NE(why.find(said), std::string::npos) << why;
  }
  JobIndex index;
  std::string why;
  EXPECT_TRUE(DecodeJobIndex(head + "job\tjob-12\tA\\tB\\nC\\\\\n", index, &why)) << why;
  EXPECT_EQ(index.Jobs.back().Name, "A\tB\nC\\");
  EXPECT_EQ(EncodeJobIndex(index), head + "job\tjob-12\tA\\tB\\nC\\\\\n");
}

// A job whose folder is damaged is set aside whole and the others open; a damaged index
// is kept aside and the jobs are found again from their folders.
TEST_F(JobsTest, DamageIsKeptAsideWhileTheOtherJobsOpen) {
  std::string second;
  {
    Desk desk;
    desk.Open(desk.Make("First"));
    desk.Keys("11 PV");
    second = desk.Make("Second");
    desk.Make("Third");
    desk.Close();
  }
  std::ofstream(JobsFolder() / second / "kalv200se") << "ten bytes!";
  {
    Desk desk;
    std::vector<std::string> listed;
    for (const JobEntry& j : desk.Jobs.List.Jobs) listed.push_back(j.Name);
    EXPECT_EQ(listed, (std::vector<std::string>{"Main", "First", "Third"}));
    EXPECT_NE(desk.Jobs.Message.find("\u201CSecond\u201D cannot be opened"), std::string::npos) << desk.Jobs.Message;
    EXPECT_FALSE(fs::exists(JobsFolder() / second));
    bool keptAside = false;
    for (const auto& e : fs::directory_iterator(JobsFolder())) {
      if (e.path().filename().string().rfind(second + ".kept-", 0) == 0) {
        keptAside = ReadFileText(e.path() / "kalv200se") == "ten bytes!";
      }
    }
    EXPECT_TRUE(keptAside);
    EXPECT_EQ(desk.Keys("RCL PV"), "pv=11.00");  // "First" was in use, and opens
    desk.Close();
  }
  std::ofstream(JobsFolder() / "index.tsv") << "scribbled over\n";
  Desk desk;
  EXPECT_NE(desk.Jobs.Message.find("jobs index was damaged"), std::string::npos) << desk.Jobs.Message;
  ASSERT_EQ(desk.Jobs.List.Jobs.size(), 3u);
  EXPECT_EQ(desk.Jobs.List.Jobs[1].Name, "Job 1 (job-1)");
  desk.Open(desk.Jobs.List.Jobs[1].Folder);
  EXPECT_EQ(desk.Keys("RCL PV"), "pv=11.00");
}

// A second calculator (the state folder's lock is another's) shows every job and never
// writes one: not when it switches, keys, or closes, and it makes, renames and deletes
// nothing.
TEST_F(JobsTest, ACalculatorThatDoesNotOwnTheFolderNeverWritesAJob) {
  std::string plant;
  {
    Desk desk;
    plant = desk.Make("Plant B");
    desk.Open(plant);
    desk.Keys("5 PV");
    desk.Close();
  }
  const auto before = Snapshot(StateFolder());
  Desk reader(false);
  EXPECT_EQ(reader.Keys("RCL PV"), "pv=5.00");
  reader.Keys("7 PV 1 +");
  reader.Open("");
  reader.Keys("9 PV");
  reader.Open(plant);
  EXPECT_EQ(reader.Session.Report().Line, "1.00+");  // its work stays in memory this session
  EXPECT_EQ(reader.Keys("2 ="), "3.00");
  EXPECT_EQ(reader.Keys("RCL PV"), "pv=7.00");
  std::string folder;
  std::string why;
  EXPECT_FALSE(AddJob(reader.Jobs, "New", folder, &why));
  EXPECT_FALSE(RenameJob(reader.Jobs, plant, "Renamed", &why));
  reader.Open("");
  EXPECT_FALSE(DeleteJob(reader.Jobs, plant, &why));
  reader.Close();
  EXPECT_EQ(Snapshot(StateFolder()), before);
}

// The default job's state file is byte for byte what a calculator that never made a job
// writes for the same keys, wherever the user went in between.
TEST_F(JobsTest, TheDefaultJobsFileIsTheCalculatorsOwn) {
  const std::string keys = "300000 PV 360 N 6.5 I/YR SHIFT PMT 2 SHIFT RCL 3 SHIFT MAR";
  {
    KeySession session;
    StateKeeper keeper;
    ResetTransientState(session.State());
    StartKeeping(keeper, session.State(), true);
    session.ClearLine();
    std::vector<KeyToken> tokens;
    std::string error;
    ASSERT_TRUE(ParseTokens(keys, tokens, error));
    for (const KeyToken& t : tokens) session.Run(t);
    session.Finish();
    ASSERT_TRUE(SaveAtClose(keeper, session.State()));
  }
  const std::string plain = ReadFileText(StateFolder() / "kalv200se");
  ASSERT_EQ(plain.size(), 680u);
  fs::remove_all(StateFolder());
  {
    Desk desk;
    desk.Keys("300000 PV 360 N");
    const std::string other = desk.Make("Other");
    desk.Open(other);
    desk.Keys("1 PV 12 SHIFT PMT");  // P/YR 1 here: never the default job's
    desk.Open("");
    desk.Keys("6.5 I/YR SHIFT PMT 2 SHIFT RCL 3 SHIFT MAR");
    desk.Close();
  }
  EXPECT_EQ(ReadFileText(StateFolder() / "kalv200se"), plain);
}

// Delete asks nothing: the folder goes aside, Undo delete brings the job back with its
// place and state, and what is still deleted at the close is gone.
TEST_F(JobsTest, DeleteIsTakenBackWithinTheSession) {
  Desk desk;
  const std::string a = desk.Make("A");
  const std::string b = desk.Make("B");
  desk.Open(b);
  desk.Keys("42 PV");
  desk.Open("");
  std::string why;
  EXPECT_FALSE(DeleteJob(desk.Jobs, "", &why));  // the default job stays
  EXPECT_TRUE(DeleteJob(desk.Jobs, b, &why)) << why;
  EXPECT_TRUE(DeleteJob(desk.Jobs, a, &why)) << why;
  EXPECT_EQ(desk.Jobs.List.Jobs.size(), 1u);
  std::string name;
  ASSERT_TRUE(UndoDelete(desk.Jobs, name, &why)) << why;
  EXPECT_EQ(name, "A");
  ASSERT_TRUE(UndoDelete(desk.Jobs, name, &why)) << why;
  EXPECT_EQ(name, "B");
  ASSERT_EQ(desk.Jobs.List.Jobs.size(), 3u);
  EXPECT_EQ(desk.Jobs.List.Jobs[2].Name, "B");
  // A job made meanwhile under a deleted one's name: the one coming back says so in its own.
  EXPECT_TRUE(DeleteJob(desk.Jobs, a, &why)) << why;
  desk.Make("A");
  ASSERT_TRUE(UndoDelete(desk.Jobs, name, &why)) << why;
  EXPECT_EQ(name, "A (2)");
  desk.Open(b);
  EXPECT_FALSE(DeleteJob(desk.Jobs, b, &why));  // the job in use
  EXPECT_EQ(desk.Keys("RCL PV"), "pv=42.00");
  desk.Open("");
  EXPECT_TRUE(DeleteJob(desk.Jobs, a, &why));
  desk.Close();
  EXPECT_FALSE(fs::exists(JobsFolder() / a));
  EXPECT_FALSE(fs::exists(JobsFolder() / (a + ".deleted")));
  Desk again;
  EXPECT_EQ(again.Jobs.List.Jobs.size(), 3u);
  EXPECT_EQ(FindJobByName(again.Jobs, "A (2)"), nullptr);
  EXPECT_NE(FindJobByName(again.Jobs, "A"), nullptr);  // the one made meanwhile
}

// A job left cannot be saved: the switch is refused, the user told, and the work stays.
TEST_F(JobsTest, ASwitchThatCannotSaveIsRefused) {
  Desk desk;
  const std::string other = desk.Make("Other");
  desk.Keys("77 PV 5 +");
  FailFileCall(1, ENOSPC, true);
  std::string why;
  EXPECT_FALSE(SwitchJob(desk.Jobs, desk.Session, desk.Keeper, other, &why));
  FailFileCall(0, 0);
  EXPECT_NE(why.find("cannot be saved"), std::string::npos) << why;
  EXPECT_EQ(CurrentJob(desk.Jobs).Name, "Main");
  EXPECT_EQ(desk.Keys("3 ="), "8.00");
  EXPECT_EQ(desk.Keys("RCL PV"), "pv=77.00");
  desk.Open(other);
  desk.Close();
}

}  // namespace
