// kalvex-keys --batch: one row per line from the same starting state, bad lines that say
// why without stopping the batch, rows in input order whatever the number of threads,
// searches stopped at the line's time limit, and a state file only ever read.
#include "tools/batch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kalvex-batch-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The rows a batch of `lines` prints, its summary in `summary`.
  std::string Rows(const std::string& lines, const DriverOptions& options = {}, const BatchHooks& hooks = {},
                   BatchSummary* summary = nullptr) {
    const fs::path in = folder_ / "in.txt";
    const fs::path out = folder_ / "out.csv";
    std::ofstream(in, std::ios::binary) << lines;
    CalcValues start;
    std::string error;
    EXPECT_TRUE(PrepareBatch(options, start, error)) << error;
    const int input = ::open(in.c_str(), O_RDONLY);
    const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const BatchSummary got = RunBatch(options, start, input, output, hooks);
    ::close(input);
    ::close(output);
    if (summary != nullptr) *summary = got;
    std::ifstream read(out, std::ios::binary);
    std::stringstream text;
    text << read.rdbuf();
    return text.str();
  }

  fs::path folder_;
};

// The key sequences of the project's key tables: the first text of every row of a table in
// the tests' sources that reads as key tokens.
std::vector<std::string> KeyTables() {
  const std::regex row(R"re(\{\s*"((?:[^"\\]|\\.)*)"\s*,)re");
  std::set<std::string> seen;
  std::vector<std::string> sequences;
  for (const auto& file : fs::recursive_directory_iterator(fs::path(KALVEX_SOURCE_DIR) / "tests")) {
    if (file.path().extension() != ".cpp") continue;
    std::ifstream in(file.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
      const std::string keys = (*it)[1];
      std::string error;
      if (keys.find('\\') != std::string::npos || keys.find_first_not_of(" ") == std::string::npos ||
          !ForEachToken(keys, error, [](const KeyToken& t) { return t.What != KeyToken::NoWaitTap; }) ||
          !seen.insert(keys).second) {
        continue;
      }
      sequences.push_back(keys);
    }
  }
  std::sort(sequences.begin(), sequences.end());
  return sequences;
}

TEST_F(Batch, EachLineIsOneRowFromTheSameStart) {
  DriverOptions options;
  options.Columns = {"N", "I/YR", "PV", "PMT", "FV", "annunciators"};
  BatchSummary summary;
  const std::string rows = Rows(
      "360 N 6.5 I/YR 200000 PV 0 FV PMT\n"
      "\n"                                  // an empty line: the starting state
      "   \t \n"                            // white space alone is empty too
      "STO 1\n"                             // a bad token: nothing of the line runs
      "12 N 10 I/YR 1000 PV 0 FV PMT\r\n"   // a line written on Windows
      "SHIFT\n"                             // the next line does not inherit the prefix
      "2 + 3 '*' 4 =\n"                     // nor does anything else of the line before
      "2 + 3 * 4 =",                        // the last line without its line feed
      options, {}, &summary);
  EXPECT_EQ(rows,
            "line,display,x,N,I/YR,PV,PMT,FV,annunciators,error\n"
            "1,\"pmt=\u22121,264.14\",-1264.13604699,360,6.5,200000,-1264.13604699,0,[],\n"
            "2,0.00,0,0,0,0,0,0,[],\n"
            "3,0.00,0,0,0,0,0,0,[],\n"
            "4,,,,,,,,,unknown token 'STO'\n"
            "5,pmt=\u221287.92,-87.91588723,12,10,1000,-87.91588723,0,[],\n"
            "6,0.00,0,0,0,0,0,0,[SHIFT],\n"
            "7,,,,,,,,,unknown token ''*''\n"
            "8,20.00,20,0,0,0,0,0,[],\n");
  EXPECT_EQ(summary.Lines, 8);
  EXPECT_EQ(summary.Failed, 2);
  EXPECT_FALSE(summary.WriteFailed);
}

TEST_F(Batch, ColumnsAreTheTablesNames) {
  DriverOptions options;
  // N is the periods, n the statistics count; the one margin-or-markup register answers to
  // both names; npv and irr as the cash-flow page shows them; names in any case.
  std::string error;
  ASSERT_TRUE(ParseColumns("N,n,mar%,MU%,npv,IRR,r1,Begin/End,P/YR,\u03A3x", options.Columns, error)) << error;
  const std::string rows = Rows(
      "4 S+ 6 S+ 25 MAR 7 SHIFT RCL 1\n"
      "1 SHIFT PMT 100 +/- CFJ 60 CFJ 2 SHIFT CFJ 10 I/YR\n"
      "1 SHIFT PMT 100 +/- CFJ 60 CFJ 2 SHIFT CFJ SHIFT CST\n",
      options);
  // The NPV of -100, then 60 twice, at 10 %: 4.13223140496; their IRR: 13.0662386292 %
  // (x = 1 / (1 + r) solves 60x² + 60x − 100 = 0), after which the NPV at I/YR is all but 0
  // (as --flows shows it).
  EXPECT_EQ(rows,
            "line,display,x,N,n,MAR%,MU%,npv,irr,R1,BEGIN/END,P/YR,\u03A3x,error\n"
            "1,7.00,7,0,2,25,25,,,7,END,12,10,\n"
            "2,i/yr=10.00,10,0,0,0,0,4.13223140496,,0,END,1,0,\n"
            "3,irr/yr=13.07,13.0662386292,0,0,0,0,0,13.0662386292,0,END,1,0,\n");

  for (const char* bad : {"N,,PV", "R10", "pmt,whatever", "", "\xC2\x9B"}) {
    std::vector<std::string> columns;
    EXPECT_FALSE(ParseColumns(bad, columns, error)) << bad;
    EXPECT_NE(error.find("unknown column"), std::string::npos) << error;
    EXPECT_EQ(error.find('\x9B'), std::string::npos) << "a C1 control reaches the terminal";
  }
}

// A batch gives each line the row a call of its own gives, on the key tables of the tests,
// at both scales of text; and without a picture the calls give what they give with one.
TEST_F(Batch, RowsAreWhatOneCallGivesOnTheKeyTables) {
  const std::vector<std::string> tables = KeyTables();
  ASSERT_GT(tables.size(), 500u);
  std::string lines;
  for (const std::string& keys : tables) lines += keys + "\n";
  for (const auto& [width, height] : {std::pair{480, 640}, std::pair{240, 320}}) {
    DriverOptions options;
    options.ScreenWidth = width;
    options.ScreenHeight = height;
    options.Picture = false;
    options.Columns = {"annunciators"};
    std::istringstream rows(Rows(lines, options));
    std::string row;
    std::getline(rows, row);
    int drawn = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
      ASSERT_TRUE(std::getline(rows, row));
      const SessionReport alone = RunDriverKeys(tables[i], options);
      EXPECT_EQ(row, std::to_string(i + 1) + "," + CsvField(alone.Line) + "," + alone.Value.substr(2) + "," +
                         CsvField(alone.Annunciators) + ",")
          << tables[i] << " on " << width << "x" << height;
      // Every eighth labelled value once more with the real picture and font.
      if (alone.Line.find('=') != std::string::npos && i % 8 == 0) {
        DriverOptions drawing = options;
        drawing.Picture = true;
        const SessionReport drawnReport = RunDriverKeys(tables[i], drawing);
        EXPECT_EQ(drawnReport.Line, alone.Line) << tables[i] << " on " << width << "x" << height;
        EXPECT_EQ(drawnReport.Value, alone.Value) << tables[i];
        ++drawn;
      }
    }
    EXPECT_GT(drawn, 10);
  }
}

// Lines run on every thread, yet the rows come out in the order of the lines, the same
// rows as one thread makes.
TEST_F(Batch, RowsKeepTheirOrderOnAnyNumberOfThreads) {
  std::string lines;
  for (int i = 0; i < 3000; ++i) {
    switch (i % 4) {
      case 0: lines += std::to_string(12 + i % 360) + " N " + std::to_string(i % 17) + " I/YR 1000 PV 0 FV PMT\n"; break;
      case 1: lines += std::to_string(i) + " + 1 =\n"; break;
      case 2: lines += "360 N 1000 +/- PV 5 PMT 200 FV I/YR\n"; break;  // a rate search
      case 3: lines += i % 100 == 3 ? "FROB\n" : "\n"; break;
    }
  }
  DriverOptions one;
  one.Jobs = 1;
  one.Columns = {"I/YR"};
  DriverOptions many = one;
  many.Jobs = 4;
  BatchSummary summary;
  const std::string alone = Rows(lines, one);
  EXPECT_EQ(Rows(lines, many, {}, &summary), alone);
  EXPECT_EQ(summary.Lines, 3000);
  EXPECT_EQ(summary.Failed, 30);
  std::istringstream rows(alone);
  std::string row;
  std::getline(rows, row);
  for (int i = 1; std::getline(rows, row); ++i) ASSERT_EQ(row.substr(0, row.find(',')), std::to_string(i));
}

// A line longer than the limit is counted past, not kept: its row says so, the lines after
// it run.
TEST_F(Batch, AnOverlongLineIsRefusedAndTheBatchGoesOn) {
  BatchSummary summary;
  const std::string rows = Rows("1 + 1 =\n" + std::string(kBatchLineLimit + 10, '1') + "\n2 + 2 =\n", {}, {}, &summary);
  EXPECT_EQ(rows, "line,display,x,error\n1,2.00,2,\n2,,,line longer than 1048576 bytes: not run\n3,4.00,4,\n");
  EXPECT_EQ(summary.Failed, 1);
}

// A search that runs past the line's time is stopped as a key stops it in the window: the
// row shows what the search had and says why; the next line is not affected.
TEST_F(Batch, ALongSearchIsStoppedAtTheLinesTime) {
  DriverOptions options;
  options.LineSeconds = 0.05;
  options.Jobs = 1;
  BatchHooks hooks;
  int searches = 0;
  hooks.BeforeEachSearch = [&searches] {
    if (searches++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  BatchSummary summary;
  const std::string rows =
      Rows("360 N 1000 +/- PV 5 PMT 200 FV I/YR\n360 N 1000 +/- PV 5 PMT 200 FV I/YR\n", options, hooks, &summary);
  std::istringstream lines(rows);
  std::string header, stopped, whole;
  std::getline(lines, header);
  std::getline(lines, stopped);
  std::getline(lines, whole);
  EXPECT_NE(stopped.find("interrupted"), std::string::npos) << stopped;
  EXPECT_NE(stopped.find("stopped after 0.05 s"), std::string::npos) << stopped;
  EXPECT_NE(whole.find("i/yr="), std::string::npos) << whole;
  EXPECT_EQ(whole.back(), ',') << whole;
  EXPECT_EQ(summary.Failed, 1);

  // Only searches are stopped: a line of many keys and no search runs to its end, however long.
  std::string keys;
  for (int i = 0; i < 20000; ++i) keys += "1 + 1 = ";
  options.LineSeconds = 0.001;
  const std::string rows2 = Rows(keys + "\n", options, {}, &summary);
  EXPECT_EQ(rows2, "line,display,x,error\n1,2.00,2,\n");
  EXPECT_EQ(summary.Failed, 0);
}

// --state is where every line starts from, and it is only read: not rewritten, not set
// aside, no temporary file beside it, whatever the lines do (CLEAR ALL and the full reset
// save in the window).
TEST_F(Batch, TheStateFileIsReadOnceAndNeverWritten) {
  const fs::path state = folder_ / "kalv200se";
  {
    DriverOptions make;
    make.StateFile = state.string();
    make.Picture = false;
    KeyDriver driver(make);
    std::string error;
    ASSERT_TRUE(driver.Start(error)) << error;
    ForEachToken("4 SHIFT PMT 42 SHIFT RCL 7", error, [&driver](const KeyToken& t) { return driver.Run(t); });
    ASSERT_TRUE(driver.Finish(error)) << error;
  }
  std::ifstream before(state, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 680u);
  ::chmod(state.c_str(), 0400);  // a write would fail, a rename over it would not: both are looked for
  const auto stamp = fs::last_write_time(state);
  auto listing = [this] {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) names.insert(e.path().filename().string());
    return names;
  };
  const std::set<std::string> beforeBatch = listing();

  DriverOptions options;
  options.StateFile = state.string();
  options.Columns = {"P/YR", "R7"};
  const std::string rows = Rows("RCL 7\nSHIFT CLR\n10 RCL SHIFT OFF\nRCL 7\n", options);
  std::istringstream lines(rows);
  std::string row;
  std::getline(lines, row);
  std::getline(lines, row);
  EXPECT_EQ(row, "1,42.00,42,4,42,");
  std::getline(lines, row);  // CLEAR ALL
  std::getline(lines, row);  // the calculator reset
  std::getline(lines, row);
  EXPECT_EQ(row, "4,42.00,42,4,42,") << "a line starts from the state file, not from the line before";

  std::ifstream after(state, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
  EXPECT_EQ(fs::last_write_time(state), stamp);
  std::set<std::string> added = listing();
  for (const std::string& name : beforeBatch) added.erase(name);
  EXPECT_LE(added.size(), 2u) << "nothing but the input and the rows is new beside the state file";
  for (const std::string& name : added) EXPECT_EQ(name.find("kalv200se"), std::string::npos) << name;

  // What is no state file is refused before a line runs.
  std::ofstream(folder_ / "notes.txt") << "not a state file";
  options.StateFile = (folder_ / "notes.txt").string();
  CalcValues start;
  std::string error;
  EXPECT_FALSE(PrepareBatch(options, start, error));
  EXPECT_NE(error.find("refusing the state file"), std::string::npos) << error;
}

// Rows that cannot be written stop the batch with the reason; nothing hangs.
TEST_F(Batch, RowsThatCannotBeWrittenEndTheBatch) {
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "1 + 2 =\n";
  const fs::path in = folder_ / "in.txt";
  std::ofstream(in) << lines;
  CalcValues start;
  std::string error;
  ASSERT_TRUE(PrepareBatch({}, start, error));
  const int input = ::open(in.c_str(), O_RDONLY);
  const int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const BatchSummary summary = RunBatch({}, start, input, full);
  ::close(input);
  ::close(full);
  EXPECT_TRUE(summary.WriteFailed);
  EXPECT_NE(summary.Error.find("cannot write the rows"), std::string::npos) << summary.Error;
}

}  // namespace
