// kalvex-keys: runs the calculator without a window from key tokens on the command line
// and prints the display line, the lit annunciators and the current value.
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/text.h"
#include "desk/tables.h"
#include "platform/file_system.h"
#include "platform/locale_text.h"
#include "platform/print_job.h"
#include "tools/key_driver.h"
#include "ui/print_pdf.h"

namespace {

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void PrintStep(const DriverOptions& options, const std::string& token, const SessionReport& r) {
  if (options.Csv) {
    std::printf("%s,%s,%s,%s\n", CsvField(token).c_str(), CsvField(r.Line).c_str(), CsvField(r.Annunciators).c_str(),
                CsvField(r.Value.substr(2)).c_str());
  } else {
    std::printf("%s\t%s\t%s\t%s\n", token.c_str(), r.Line.c_str(), r.Annunciators.c_str(), r.Value.c_str());
  }
}

// --pdf and --print: the table as a PDF on the locale's paper, written atomically, printed
// with lp. False, with the reason on standard error, when either failed.
bool PrintedTable(KeyDriver& driver, const DriverOptions& options) {
  if (options.Pdf.empty() && !options.Print) return true;
  const DeskPage page = options.Table >= 0 ? static_cast<DeskPage>(options.Table) : DeskPage::Schedule;
  std::vector<uint8_t> pdf;
  std::string why;
  if (!PagePdf(driver.State(), page, driver.Schedule(), pdf, why)) {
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
  std::vector<std::string> args(argv + 1, argv + argc);
  DriverOptions options;
  std::vector<KeyToken> tokens;
  std::string error;
  switch (ParseCommandLine(args, options, tokens, error)) {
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
  // Dates in the panel's picture and the PDF, and the PDF's paper, as the window has them;
  // the tables' text and the report never follow the locale.
  FollowDesktopLocale();
  KeyDriver driver(options);
  if (!driver.Start(error)) {
    std::fprintf(stderr, "kalvex-keys: %s\n", error.c_str());
    return 2;
  }
  // With a table, --csv is the table's form and the trace stays tab-separated.
  const bool table = options.Table >= 0;
  DriverOptions stepForm = options;
  if (table) stepForm.Csv = false;
  const bool perStep = options.Trace || stepForm.Csv;
  if (stepForm.Csv) std::printf("token,display,annunciators,x\n");
  for (const KeyToken& t : tokens) {
    bool open = driver.Run(t);
    if (perStep) PrintStep(stepForm, t.Text, driver.Report());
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
