// The state file: its exact default bytes, short and long files, round trips, damaged
// values, the two resets, failed saves, and random files that must never break a key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/stat_points_file.h"
#include "app/stat_sums_file.h"
#include "app/state_file.h"
#include "calculator/resets.h"
#include "platform/file_system.h"
#include "tools/key_driver.h"

namespace {

namespace fs = std::filesystem;

class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kalvex-state-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "kalv200se").string();
  }
  void TearDown() override {
    CurrentFileOps() = RealFileOps();
    fs::remove_all(dir_);
  }

  std::vector<uint8_t> Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  SessionReport Keys(const std::string& keys) const {
    DriverOptions options;
    options.StateFile = path_;
    return RunDriverKeys(keys, options);
  }

  fs::path dir_;
  std::string path_;
};

int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

double DoubleAt(const std::vector<uint8_t>& b, size_t at) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(b[at + i]) << (8 * i);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}

void PutDouble(std::vector<uint8_t>& b, size_t at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST_F(StateFileTest, FirstStartWritesTheDefaultsByteForByte) {
  Keys("");
  std::vector<uint8_t> b = Bytes();
  ASSERT_EQ(b.size(), 680u);
  std::vector<uint8_t> expected(680, 0);
  PutInt(expected, 8, 1);
  PutInt(expected, 16, 1);
  PutInt(expected, 20, 2);
  PutDouble(expected, 40, 12.0);
  PutDouble(expected, 48, 1.0);
  PutInt(expected, 60, 0x808080);
  PutInt(expected, 64, 0x808080);
  PutInt(expected, 232, 2);
  PutDouble(expected, 288, 1.0);
  for (size_t at = 504; at <= 656; at += 8) PutDouble(expected, at, 1.0);
  PutInt(expected, 672, -1);
  EXPECT_EQ(b, expected);
}

TEST_F(StateFileTest, ValuesSurviveARestart) {
  EXPECT_EQ(Keys("5 SHIFT RCL 3 SHIFT = 4 SHIFT . 7 >M 2 S+ 40 CFJ").Line, "cf(0)=40,0000");
  EXPECT_EQ(Keys("RCL 3").Line, "5,0000");
  EXPECT_EQ(Keys("RM").Line, "mem=7,0000");
  EXPECT_EQ(Keys("STATS 4").Line, "1,0000");
  EXPECT_EQ(Keys("RCL CFJ 0").Line, "cf(0)=40,0000");
}

TEST_F(StateFileTest, EveryFieldRoundTrips) {
  CalcState s;
  std::vector<uint8_t> pattern(680);
  std::mt19937 random(7);
  for (uint8_t& byte : pattern) byte = static_cast<uint8_t>(random());
  StateBytes image;
  std::memcpy(image.data(), pattern.data(), 680);
  DecodeState(s, image);  // no sanitizing here: every bit must come back
  EXPECT_EQ(EncodeState(s), image);
  EXPECT_EQ(std::memcmp(&s.Finance.FlowIndex, &pattern[240 + 432], 4), 0);
  EXPECT_EQ(std::memcmp(&s.Mode.PaymentsPerYear, &pattern[40], 8), 0);
  EXPECT_EQ(std::memcmp(&s.Business.MarginMarkupKind, &pattern[208 + 24], 4), 0);
  EXPECT_EQ(std::memcmp(&s.Registers.StorageRegisters[16], &pattern[72 + 128], 8), 0);
}

TEST_F(StateFileTest, ShortFileKeepsWhatNoResetCovers) {
  Keys("");
  std::vector<uint8_t> b = Bytes();
  PutDouble(b, 240 + 40, 12.5);    // EffPct
  PutInt(b, 240 + 88, 2);          // AmortStep
  PutDouble(b, 240 + 96 + 160, 77);  // flow entry 20
  PutDouble(b, 72, 99);            // R0, covered by a reset
  PutInt(b, 20, 5);                // DisplayDigits, covered by a reset
  b.resize(679);
  Write(b);
  CalcState s;
  EXPECT_EQ(LoadStateFile(s, path_, false).What, StateLoad::Outcome::LeftInPlace);
  EXPECT_EQ(s.Finance.EffPct, 12.5);
  EXPECT_EQ(s.Finance.AmortStep, 2);
  EXPECT_EQ(s.Finance.FlowAmounts[20], 77);
  EXPECT_EQ(s.Registers.StorageRegisters[0], 0);
  EXPECT_EQ(s.Mode.DisplayDigits, 2);
  EXPECT_EQ(Bytes().size(), 679u);  // read, never touched
  // The calculator's start-up keeps the short file aside, then writes a whole one.
  CalcState started;
  const StateLoad load = RestoreStateAtStart(started, path_);
  EXPECT_EQ(load.What, StateLoad::Outcome::KeptAside);
  EXPECT_EQ(fs::file_size(load.KeptAs), 679u);
  EXPECT_EQ(Bytes().size(), 680u);
}

// A longer file is no state file: it is kept aside whole and the calculator starts from
// its defaults, so nothing of it is read as registers or overwritten.
TEST_F(StateFileTest, LongerFileIsKeptAsideWhole) {
  Keys("3 SHIFT RCL 9");
  std::vector<uint8_t> b = Bytes();
  b.resize(1000, 0xAB);
  Write(b);
  CalcState s;
  const StateLoad load = RestoreStateAtStart(s, path_);
  EXPECT_EQ(s.Registers.StorageRegisters[9], 0.0);
  EXPECT_EQ(load.What, StateLoad::Outcome::KeptAside);
  EXPECT_EQ(fs::file_size(load.KeptAs), 1000u);
  EXPECT_EQ(Bytes().size(), 680u);
  EXPECT_EQ(Keys("RCL 9").Line, "0.00");
}

TEST_F(StateFileTest, ClearAllKeepsSettingsWhileTheResetRestoresThem) {
  Keys("SHIFT = 4 SHIFT . 6 SHIFT PMT SHIFT MAR 1 SHIFT RCL 0 7 SHIFT PV 5 >M 3 S+ 8 CFJ");
  Keys("SHIFT CLR tick");
  std::vector<uint8_t> b = Bytes();
  EXPECT_EQ(IntAt(b, 20), 4);            // DISP
  EXPECT_EQ(IntAt(b, 4), 1);             // radix comma
  EXPECT_EQ(DoubleAt(b, 40), 6.0);       // P/YR
  EXPECT_EQ(IntAt(b, 16), 0);            // BEGIN
  EXPECT_EQ(DoubleAt(b, 72), 0.0);       // R0
  EXPECT_EQ(DoubleAt(b, 72 + 80), 0.0);  // M
  EXPECT_EQ(DoubleAt(b, 72 + 88), 0.0);  // n
  EXPECT_EQ(IntAt(b, 240 + 432), -1);    // empty list
  EXPECT_EQ(DoubleAt(b, 240 + 40), 7.0);  // EffPct survives

  EXPECT_EQ(Keys("RCL SHIFT OFF").Line, "0,0000");  // X is not 10: the calculator closes
  EXPECT_EQ(Keys("10 RCL SHIFT OFF").Line, "calculator reset");
  b = Bytes();
  EXPECT_EQ(IntAt(b, 20), 2);
  EXPECT_EQ(IntAt(b, 4), 0);
  EXPECT_EQ(DoubleAt(b, 40), 12.0);
  EXPECT_EQ(IntAt(b, 16), 1);
  EXPECT_EQ(DoubleAt(b, 240 + 40), 7.0);  // not even the reset clears EffPct
}

TEST_F(StateFileTest, DamagedValuesAreMadeSafe) {
  Keys("");
  std::vector<uint8_t> b = Bytes();
  PutInt(b, 0, 99);                 // PrefixState
  PutInt(b, 20, 200);               // DisplayDigits
  PutInt(b, 24, 7);                 // SkinVariant
  PutInt(b, 28, 1000);              // SkinBrightness
  PutDouble(b, 40, std::nan(""));   // P/YR
  PutDouble(b, 72 + 8, INFINITY);   // R1
  PutInt(b, 208 + 24, -4);          // MarginMarkupKind
  PutDouble(b, 240 + 264 + 16, 1e9);  // N2
  PutInt(b, 240 + 432, 5000);       // FlowIndex
  Write(b);
  CalcState s;
  ASSERT_EQ(LoadStateFile(s, path_, false).What, StateLoad::Outcome::Loaded);
  EXPECT_EQ(s.Mode.PrefixState, 0);
  EXPECT_EQ(s.Mode.DisplayDigits, 2);
  EXPECT_EQ(s.Mode.SkinVariant, 0);
  EXPECT_EQ(s.Mode.SkinBrightness, 0);
  EXPECT_EQ(s.Mode.PaymentsPerYear, 12.0);
  EXPECT_EQ(s.Registers.StorageRegisters[1], 0.0);
  EXPECT_EQ(s.Business.MarginMarkupKind, 2);
  EXPECT_EQ(s.Finance.FlowCounts[2], 1.0);
  EXPECT_EQ(s.Finance.FlowIndex, -1);
  EXPECT_EQ(Keys("RCL 1 + 2 = 4 CFJ").Line, "cf(0)=4.00");

  PutDouble(b, 40, 0.0);
  Write(b);
  EXPECT_EQ(Keys("SHIFT CLR").Line, "12 p/yr     end mode");
}

TEST_F(StateFileTest, FailedSaveLeavesThePreviousFileWhole) {
  Keys("4 SHIFT RCL 2");
  std::vector<uint8_t> before = Bytes();
  static int writes;
  writes = 0;
  // Every write fails, so every save attempt ends at its first write.
  CurrentFileOps().Write = [](int, const void*, size_t) -> ssize_t {
    ++writes;
    return -1;
  };
  CalcState s;
  ASSERT_EQ(LoadStateFile(s, path_, false).What, StateLoad::Outcome::Loaded);
  s.Registers.StorageRegisters[2] = 9;
  EXPECT_FALSE(SaveState(s, path_));
  EXPECT_FALSE(SaveStateAtClose(s, path_));
  EXPECT_EQ(writes, 3);  // the close tried once more, with the same state
  EXPECT_EQ(Bytes(), before);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // No temporary left behind; kalvex-keys keeps the statistics sums and points beside the file.
    EXPECT_TRUE(entry.path().filename() == "kalv200se" || entry.path().filename() == kStatSumsFileName ||
                entry.path().filename() == kStatPointsFileName)
        << entry.path();
  }

  CurrentFileOps().Write = RealFileOps().Write;
  CurrentFileOps().Rename = [](const char*, const char*) { return -1; };
  EXPECT_FALSE(SaveState(s, path_));
  EXPECT_EQ(Bytes(), before);
  CurrentFileOps() = RealFileOps();
  EXPECT_TRUE(SaveStateAtClose(s, path_));
  EXPECT_EQ(DoubleAt(Bytes(), 72 + 16), 9.0);
}

TEST_F(StateFileTest, RandomAndTruncatedFilesNeverBreakTheKeys) {
  std::mt19937 random(2026);
  const char* sequences[] = {
      "RCL 1 + RCL 2 = SHIFT 7",
      "RCL CFJ + RCL CFJ - 5 CFJ 3 SHIFT CFJ SHIFT PRC",
      "1 INPUT 2 S+ SHIFT 8 SHIFT K SHIFT =",
      "RCL SHIFT N RCL SHIFT PMT RCL SHIFT PV SHIFT CLR tick",
      "12 PV 1 N 0 FV RCL SHIFT = 10 RCL SHIFT + RCL SHIFT -",
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> b(random() % 2 ? 680 : random() % 700);
    for (uint8_t& byte : b) byte = static_cast<uint8_t>(random());
    if (round % 3 == 0) {
      // Plausible files with a few wild fields are likelier to reach deep code.
      Keys("");
      b = Bytes();
      for (int k = 0; k < 6; ++k) b[random() % b.size()] = static_cast<uint8_t>(random());
    }
    Write(b);
    // As the calculator starts: whatever is there becomes a whole state file (a file of
    // another size is kept aside first), which the keys then run on.
    CalcState started;
    RestoreStateAtStart(started, path_);
    EXPECT_EQ(Bytes().size(), 680u);
    SessionReport r = Keys(sequences[round % 5]);
    EXPECT_LE(r.Line.size(), 3u * 29) << round;
    EXPECT_EQ(Bytes().size(), 680u);
  }
}

}  // namespace
