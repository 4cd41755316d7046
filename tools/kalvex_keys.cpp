// kalvex-keys: runs the calculator without a window from key tokens on the command line
// and prints the display line, the lit annunciators and the current value; with --batch,
// one calculation per line of a file and one CSV row for each.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "app/jobs.h"
#include "app/state_file.h"
#include "calculator/text.h"
#include "desk/tables.h"
#include "tools/batch.h"
#include "platform/file_system.h"
#include "platform/locale_text.h"
#include "platform/print_job.h"
#include "tools/key_driver.h"
#include "ui/print_pdf.h"

namespace {

void PrintStep(const DriverOptions& options, const std::string& token, const SessionReport& r) {
  if (options.Csv) {
    std::printf("%s,%s,%s,%s\n", CsvField(token).c_str(), CsvField(r.Line).c_str(), CsvField(r.Annunciators).c_str(),
                CsvField(r.Value.substr(2)).c_str());
  } else {
    std::printf("%s\t%s\t%s\t%s\n", token.c_str(), r.Line.c_str(), r.Annunciators.c_str(), r.Value.c_str());
  }
}

int Batch(const DriverOptions& options) {
  CalcValues start;
  std::string error;
  if (!PrepareBatch(options, start, error)) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 2;
  }
  int input = STDIN_FILENO;
  const bool named = !options.BatchFile.empty() && options.BatchFile != "-";
  if (named) {
    input = ::open(options.BatchFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      std::fprintf(stderr, "kalvex-keys: cannot open %s: %s\n", QuotedForMessage(options.BatchFile).c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  const BatchSummary summary = RunBatch(options, start, input, STDOUT_FILENO);
  if (named) ::close(input);
  if (!summary.Error.empty()) std::fprintf(stderr, "kalvex-keys: %s\n", summary.Error.c_str());
  if (summary.Failed > 0) {
    std::fprintf(stderr, "kalvex-keys: %lld of %lld lines failed (their rows say why)\n", summary.Failed, summary.Lines);
  }
  return summary.Failed > 0 || !summary.Error.empty() ? 1 : 0;
}

// --pdf and --print: the table as a PDF on the locale's paper, written atomically, printed
// with lp. False, with the reason on standard error, when either failed.
bool PrintedTable(KeyDriver& driver, const DriverOptions& options) {
  if (options.Pdf.empty() && !options.Print) return true;
  const DeskPage page = options.Table >= 0 ? static_cast<DeskPage>(options.Table) : DeskPage::Schedule;
  std::vector<uint8_t> pdf;
  std::string why;
  const std::string job = options.Job ? ShortJobName(*options.Job, 80) : std::string();
  if (!PagePdf(driver.State(), page, driver.Schedule(), pdf, &why, options.Chart, job)) {
    std::fprintf(stderr, "kalvex-keys: cannot make the PDF: %s\n", why.c_str());
    return false;
  }
  bool done = true;
  if (!options.Pdf.empty() && !WriteFileAtomically(options.Pdf, pdf.data(), pdf.size(), &why, FileAccess::AsUsual)) {
    std::fprintf(stderr, "kalvex-keys: cannot write the PDF %s: %s\n", QuotedForMessage(options.Pdf).c_str(), why.c_str());
    done = false;
  }
  if (options.Print) {
    const PrintOutcome printed = PrintPdf(pdf, PrintTitle(page));
    std::fprintf(stderr, "kalvex-keys: %s\n", printed.Message.c_str());
    done = done && printed.Sent;
  }
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> args(const_cast<const char* const*>(argv) + 1, static_cast<size_t>(argc - 1));
  DriverOptions options;
  std::vector<bool> tokenArguments;
  std::string error;
  switch (ParseCommandLine(args, options, tokenArguments, error)) {
    case DriverAction::ShowUsage:
      std::fputs(DriverUsageText().c_str(), stdout);
      return 0;
    case DriverAction::ShowVersion:
      std::fputs(DriverVersionText().c_str(), stdout);
      return 0;
    case DriverAction::Bad:
      std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
      return 2;
    case DriverAction::Run:
      break;
  }
  if (options.ListJobs) {
    std::fputs(JobListText().c_str(), stdout);
    return 0;
  }
  if (options.Batch && options.Job) {
    // A batch starts every line from the job's state, only read.
    std::string folder;
    if (!FindNamedJob(*options.Job, folder, error)) {
      std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
      return 2;
    }
    options.StateFile = folder + "/" + kStateFileName;
  }
  if (options.Batch) return Batch(options);
  // Dates in the panel's picture and the PDF, and the PDF's paper, as the window has them;
  // the tables' text and the report never follow the locale.
  FollowDesktopLocale();
  KeyDriver driver(options);
  if (!driver.Start(error)) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return driver.FailureStatus();
  }
  // With a table, --csv is the table's form and the trace stays tab-separated.
  const bool table = options.Table >= 0;
  DriverOptions stepForm = options;
  if (table) stepForm.Csv = false;
  const bool perStep = options.Trace || stepForm.Csv;
  if (stepForm.Csv) std::printf("token,display,annunciators,x\n");
  // The tokens were checked as the command line was read; they are read again one word at
  // a time as they run.
  for (size_t i = 0; i < args.size(); ++i) {
    if (!tokenArguments[i]) continue;
    const bool open = ForEachToken(args[i], error, [&](const KeyToken& t) {
      const bool running = driver.Run(t);
      if (perStep) PrintStep(stepForm, t.Text, driver.Report());
      return running;
    });
    if (!open) break;
  }
  bool saved = driver.Finish(error);
  if (table) {
    const Table t = PageTable(driver.State(), static_cast<DeskPage>(options.Table), driver.Schedule());
    std::fputs((options.Csv ? ToCsv(t) : ToTsv(t)).c_str(), stdout);
    if (!t.Note.empty()) std::fprintf(stderr, "kalvex-keys: %s\n", t.Note.c_str());
  } else if (!perStep) {
    const SessionReport r = driver.Report();
    std::printf("%s\n%s\n%s\n", r.Line.c_str(), r.Annunciators.c_str(), r.Value.c_str());
  }
  if (!saved) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 1;
  }
  return PrintedTable(driver, options) ? 0 : 1;
}
