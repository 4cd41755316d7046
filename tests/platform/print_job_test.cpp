// Printing through lp, against stand-ins for lp on PATH that record what they were given:
// the whole PDF arrives on lp's standard input with the job's title, and every way lp can
// fail (no printer set up, no lp at all, an lp that takes nothing or never answers) is said
// as the reason nothing was printed.
#include "platform/print_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/private_folders.h"

namespace {

namespace fs = std::filesystem;

class PrintJobTest : public PrivateFolders {
 protected:
  void SetUp() override {
    PrivateFolders::SetUp();
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    fs::create_directory(Root / "bin");
    setenv("PATH", (Root.string() + "/bin:/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    PrivateFolders::TearDown();
  }
  // An lp that runs `body` under /bin/sh.
  void StubLp(const std::string& body) {
    const fs::path lp = Root / "bin" / "lp";
    std::ofstream(lp) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(lp, fs::perms::owner_all);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Root / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Dir() const { return Root.string(); }

 private:
  std::string savedPath_;
};

// Bytes like a PDF's, larger than a pipe holds, with every byte value in them.
std::vector<uint8_t> Document() {
  std::vector<uint8_t> bytes(300000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
  const std::string head = "%PDF-1.5\n";
  std::copy(head.begin(), head.end(), bytes.begin());
  return bytes;
}

TEST_F(PrintJobTest, ThePdfReachesLpWithItsTitle) {
  StubLp("printf '%s\\n' \"$@\" > '" + Dir() + "/args'\ncat > '" + Dir() +
         "/input'\necho 'request id is Stub-7 (1 file(s))'");
  const std::vector<uint8_t> pdf = Document();
  const PrintOutcome out = PrintPdf(pdf, "Kalvex SE \u2014 amortization schedule");
  EXPECT_TRUE(out.Sent) << out.Message;
  EXPECT_EQ(out.Message, "sent to the printer: request id is Stub-7 (1 file(s))");
  EXPECT_EQ(Read("args"), "-t\nKalvex SE \u2014 amortization schedule\n");
  const std::string input = Read("input");
  EXPECT_EQ(input.size(), pdf.size());
  EXPECT_TRUE(input == std::string(pdf.begin(), pdf.end()));
}

TEST_F(PrintJobTest, SaysWhyNothingWasPrinted) {
  const struct {
    const char* Lp;  // the stand-in's script; null: no lp on PATH
    const char* Message;
  } cases[] = {
      {nullptr, "not printed: there is no print system here (CUPS's lp is not installed)"},
      {"cat > /dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1",
       "not printed: no printer is set up (lp: Error - No default destination.)"},
      {"cat > /dev/null\necho 'lp: Error - The printer or class does not exist.' >&2\nexit 1",
       "not printed: lp: Error - The printer or class does not exist."},
      // An lp that refuses at once, reading nothing: the rest of the PDF finds no reader.
      {"echo 'lp: Error - scheduler not responding.' >&2\nexit 1", "not printed: lp: Error - scheduler not responding."},
      {"exit 3", "not printed: lp failed"},
  };
  for (const auto& c : cases) {
    fs::remove(Root / "bin" / "lp");
    if (c.Lp) StubLp(c.Lp);
    // Where lp is missing, so is any the machine has.
    const std::string path = std::getenv("PATH");
    if (!c.Lp) setenv("PATH", (Root / "bin").c_str(), 1);
    const PrintOutcome out = PrintPdf(Document(), "t");
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(out.Sent) << c.Message;
    EXPECT_EQ(out.Message, c.Message);
  }
}

TEST_F(PrintJobTest, AnLpThatNeverAnswersIsStopped) {
  StubLp("exec sleep 30");
  const PrintOutcome out = PrintPdf(Document(), "t", 300);
  EXPECT_FALSE(out.Sent);
  EXPECT_EQ(out.Message, "not printed: lp did not answer within 300 ms");
}

// The window's way of printing: the caller goes on while lp takes its time, a second job is
// refused until the first is answered, and each answer is taken once, in order.
TEST_F(PrintJobTest, ASenderPrintsBesideTheCaller) {
  // This lp takes the pages, then answers only once the test lets it.
  StubLp("cat > '" + Dir() + "/input'\nwhile [ ! -e '" + Dir() + "/go' ]; do sleep 0.02; done\n" +
         "echo 'request id is Stub-8 (1 file(s))'");
  const std::vector<uint8_t> pdf = Document();
  std::atomic<int> answered{0};
  PrintSender sender;
  ASSERT_TRUE(sender.Send(pdf, "t", [&answered] { ++answered; }));
  EXPECT_TRUE(sender.Busy());
  EXPECT_FALSE(sender.Send(pdf, "t", [&answered] { ++answered; }));
  EXPECT_FALSE(sender.TakeOutcome().has_value());

  std::ofstream(Root / "go").close();
  sender.Wait();
  EXPECT_EQ(answered.load(), 1);
  EXPECT_FALSE(sender.Busy());
  EXPECT_EQ(Read("input").size(), pdf.size());

  // Answered, it takes the next job, before the first answer was taken: each answer is
  // kept, and taken once, in the order the jobs went.
  fs::remove(Root / "bin" / "lp");
  StubLp("cat > /dev/null\necho 'lp: Error - No default destination.' >&2\nexit 1");
  ASSERT_TRUE(sender.Send(pdf, "t", [&answered] { ++answered; }));
  sender.Wait();
  EXPECT_EQ(answered.load(), 2);
  const std::optional<PrintOutcome> out = sender.TakeOutcome();
  ASSERT_TRUE(out.has_value());
  EXPECT_TRUE(out->Sent) << out->Message;
  EXPECT_EQ(out->Message, "sent to the printer: request id is Stub-8 (1 file(s))");
  const std::optional<PrintOutcome> refused = sender.TakeOutcome();
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->Sent);
  EXPECT_EQ(refused->Message, "not printed: no printer is set up (lp: Error - No default destination.)");
  EXPECT_FALSE(sender.TakeOutcome().has_value());
}

}  // namespace
