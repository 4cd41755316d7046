// The key driver's command line and its state file: every option parsed as documented,
// and a path that holds anything but a state file refused before anything is run.
#include "tools/key_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace {

namespace fs = std::filesystem;

struct OptionCase {
  std::vector<std::string> Args;
  DriverAction Action;
  const char* ErrorPart;  // for Bad: a part of the one-line message
};

TEST(KeyDriverOptions, TheCommandLineTable) {
  const OptionCase cases[] = {
      {{"--help"}, DriverAction::ShowUsage, ""},
      {{"-h"}, DriverAction::ShowUsage, ""},
      {{"2", "--help"}, DriverAction::ShowUsage, ""},
      {{"--version"}, DriverAction::ShowVersion, ""},
      {{"--trace", "1", "+", "2"}, DriverAction::Run, ""},
      {{"--csv", "1 + 2 ="}, DriverAction::Run, ""},
      {{"--screen", "240x320", "1"}, DriverAction::Run, ""},
      {{"--screen"}, DriverAction::Bad, "needs a value"},
      {{"--screen", "4294967776x640"}, DriverAction::Bad, "bad screen size"},
      {{"--screen", "480x640x2"}, DriverAction::Bad, "bad screen size"},
      {{"--bogus"}, DriverAction::Bad, "unknown option '--bogus' (try 'kalvex-keys --help')"},
      {{"--bo\ngus"}, DriverAction::Bad, "'--bo\\x0Agus'"},
      {{"FROB"}, DriverAction::Bad, "unknown token 'FROB'"},
      {{"--state"}, DriverAction::Bad, "needs a value"},
      {{"--schedule", "--csv", "360 N"}, DriverAction::Run, ""},
      {{"--tape", "--tape", "1"}, DriverAction::Run, ""},
      {{"--tape", "--flows"}, DriverAction::Bad, "one table at a time"},
      {{"--batch"}, DriverAction::Run, ""},
      {{"--batch", "lines.txt", "--columns", "N,i/yr,pmt", "--jobs", "2", "--line-seconds", "0.5"}, DriverAction::Run, ""},
      {{"--batch", "lines.txt", "1", "+"}, DriverAction::Bad, "it takes no key tokens on the command line"},
      {{"--batch", "--trace"}, DriverAction::Bad, "it takes no --trace"},
      {{"--schedule", "--batch"}, DriverAction::Bad, "it takes no a table option (use --columns)"},
      {{"--batch", "--screenshot", "p.png"}, DriverAction::Bad, "it takes no --screenshot"},
      {{"--columns", "PMT", "1"}, DriverAction::Bad, "--columns names the columns of --batch rows"},
      {{"--batch", "--columns", "PMT,FROB"}, DriverAction::Bad, "unknown column 'FROB'"},
      {{"--batch", "--jobs", "0"}, DriverAction::Bad, "bad number of jobs '0'"},
      {{"--batch", "--jobs", "2.5"}, DriverAction::Bad, "bad number of jobs"},
      {{"--batch", "--line-seconds", "-1"}, DriverAction::Bad, "bad time '-1'"},
      {{"--job", "Plant B", "--save", "RCL", "PV"}, DriverAction::Run, ""},
      {{"--job"}, DriverAction::Bad, "needs a value"},
      {{"--job", "A", "--state", "f"}, DriverAction::Bad, "--job and --state both name a state"},
      {{"--save", "1"}, DriverAction::Bad, "--save saves the job --job names"},
      {{"--batch", "--new-job", "A"}, DriverAction::Bad, "it takes no --save or --new-job"},
      {{"--list-jobs"}, DriverAction::Run, ""},
  };
  for (const OptionCase& c : cases) {
    DriverOptions options;
    std::vector<KeyToken> tokens;
    std::string error;
    std::string joined;
    for (const std::string& a : c.Args) joined += a + " ";
    EXPECT_EQ(ParseCommandLine(c.Args, options, tokens, error), c.Action) << joined;
    EXPECT_NE(error.find(c.ErrorPart), std::string::npos) << joined << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
  }
  DriverOptions options;
  std::vector<KeyToken> tokens;
  std::string error;
  ASSERT_EQ(ParseCommandLine({"--screen", "640x480", "--state", "f", "--screenshot", "p.png", "12", "+"}, options,
                             tokens, error),
            DriverAction::Run);
  EXPECT_EQ(options.ScreenWidth, 640);
  EXPECT_EQ(options.ScreenHeight, 480);
  EXPECT_EQ(options.StateFile, "f");
  EXPECT_EQ(options.Screenshot, "p.png");
  EXPECT_EQ(tokens.size(), 3u);
  EXPECT_TRUE(options.Picture);
  // Only a screenshot or the panel makes the picture.
  DriverOptions computing;
  ASSERT_EQ(ParseCommandLine({"--screen", "240x320", "--tape", "1"}, computing, tokens, error), DriverAction::Run);
  EXPECT_FALSE(computing.Picture);
  DriverOptions batch;
  ASSERT_EQ(ParseCommandLine({"--batch", "-", "--columns", "i/yr,MU%,n,N"}, batch, tokens, error), DriverAction::Run);
  EXPECT_TRUE(batch.Batch);
  EXPECT_EQ(batch.BatchFile, "-");
  EXPECT_EQ(batch.Columns, (std::vector<std::string>{"I/YR", "MU%", "n", "N"}));
}

// Anything at the --state path but a state file stays as it was; kalvex-keys says why.
TEST(KeyDriverState, RefusesWhatIsNoStateFile) {
  const fs::path dir = fs::temp_directory_path() / ("kalvex-driver-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path text = dir / "notes.txt";
  std::ofstream(text) << std::string(40000, 'n');
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A link is never followed, not even to a state file of the right size.
  const fs::path real = dir / "real-state";
  std::ofstream(real) << std::string(680, '\0');
  const fs::path link = dir / "linked-state";
  fs::create_symlink(real, link);
  for (const fs::path& path : {text, fifo, dir, link}) {
    DriverOptions options;
    options.StateFile = path.string();
    KeyDriver driver(options);
    std::string error;
    EXPECT_FALSE(driver.Start(error)) << path;
    EXPECT_NE(error.find("refusing the state file"), std::string::npos) << error;
  }
  EXPECT_EQ(fs::file_size(text), 40000u);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(real), 680u);
  DriverOptions options;
  options.Screenshot = fifo.string();
  KeyDriver driver(options);
  std::string error;
  EXPECT_FALSE(driver.Start(error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  fs::remove_all(dir);
}

// A state file that cannot be written makes the driver fail with the reason.
TEST(KeyDriverState, AFailedSaveIsAFailure) {
  const fs::path dir = fs::temp_directory_path() / ("kalvex-driver-ro-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "kalv200se");  // a folder where the temporary would go: no room for a file
  DriverOptions options;
  options.StateFile = (dir / "kalv200se" / "missing" / "kalv200se").string();
  KeyDriver driver(options);
  std::string error;
  ASSERT_TRUE(driver.Start(error)) << error;
  driver.Run({KeyToken::Tap, 0, "N"});
  EXPECT_FALSE(driver.Finish(error));
  EXPECT_NE(error.find("cannot write the state file"), std::string::npos) << error;
  fs::remove_all(dir);
}

// --state keeps the statistics' shifted sums beside the state file, as the calculator does:
// offset data keep their digits from one run to the next, and without the file the
// registers' sums say they cannot give them.
TEST(KeyDriverState, KeepsTheStatisticsSumsBesideTheStateFile) {
  const fs::path dir = fs::temp_directory_path() / ("kalvex-driver-stats-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  DriverOptions options;
  options.StateFile = (dir / "kalv200se").string();
  EXPECT_EQ(RunDriverKeys("1000000001 S+ 1000000002 S+ 1000000003 S+", options).Line, "3.00");
  EXPECT_TRUE(fs::is_regular_file(dir / "statistics.tsv"));
  EXPECT_EQ(RunDriverKeys("SHIFT 8", options).Line, "sx=1.00");
  fs::remove(dir / "statistics.tsv");
  EXPECT_EQ(RunDriverKeys("SHIFT 8", options).Line, "error: statistics");
  fs::remove_all(dir);
}

}  // namespace

// --job runs in a job's state, only read unless --save; --new-job makes one; --save waits
// for no one: while a calculator holds the state folder it is refused. A name no job has
// is a one-line error of the command line (status 2), and --list-jobs writes every name on
// one line whatever it holds.
TEST(KeyDriverJobs, RunsInAJobReadOnlyUnlessSaved) {
  const fs::path dir = fs::temp_directory_path() / ("kalvex-jobs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("XDG_STATE_HOME", dir.c_str(), 1);
  auto run = [](DriverOptions options, const std::string& keys) { return RunDriverKeys(keys, options).Line; };
  DriverOptions made;
  made.Picture = false;
  made.Job = "Plant\nB / ..";
  made.NewJob = made.SaveJob = true;
  EXPECT_EQ(run(made, "5 PV"), "pv=5.00");
  EXPECT_EQ(run(made, "1"), "<no job made: there is a job named \u201CPlant\u23CEB / ..\u201D already>");
  DriverOptions reading;
  reading.Picture = false;
  reading.Job = made.Job;
  EXPECT_EQ(run(reading, "RCL PV 9 PV"), "pv=9.00");
  EXPECT_EQ(run(reading, "RCL PV"), "pv=5.00");  // only read
  DriverOptions saving = reading;
  saving.SaveJob = true;
  EXPECT_EQ(run(saving, "7 PV"), "pv=7.00");
  EXPECT_EQ(run(reading, "RCL PV"), "pv=7.00");
  {
    const int lock = LockFolder((dir / "kalvex-se").string());
    ASSERT_GE(lock, 0);
    EXPECT_NE(run(saving, "8 PV").find("in use by a running calculator"), std::string::npos);
    EXPECT_EQ(run(reading, "RCL PV"), "pv=7.00");  // reading needs no lock
    UnlockFolder(lock);
  }
  DriverOptions unknown;
  unknown.Picture = false;
  unknown.Job = "Plant B";
  KeyDriver driver(unknown);
  std::string error;
  EXPECT_FALSE(driver.Start(error));
  EXPECT_EQ(driver.FailureStatus(), 2);
  EXPECT_EQ(error, "no job named 'Plant B' (kalvex-keys --list-jobs lists them)");
  const std::string listed = JobListText();
  EXPECT_EQ(listed.substr(0, listed.find('\n')), "name\tfolder\tlast changed\tsummary");
  EXPECT_NE(listed.find("\nMain\t" + (dir / "kalvex-se").string() + "\t"), std::string::npos) << listed;
  EXPECT_NE(listed.find("\nPlant\\nB / ..\t" + (dir / "kalvex-se" / "jobs" / "job-1").string() + "\t"),
            std::string::npos)
      << listed;
  EXPECT_NE(listed.find("\tPV 7.00\n"), std::string::npos) << listed;
  unsetenv("XDG_STATE_HOME");
  fs::remove_all(dir);
}
