// The batch: a reader that cuts the input into blocks of lines, workers that run them, and
// the rows written back in the order the lines came.
#include "tools/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/state_file.h"
#include "calculator/host.h"
#include "calculator/resets.h"
#include "calculator/text.h"
#include "desk/tables.h"

namespace {

// ---- Columns ----

enum class ColumnSource { Registers, Flows, Annunciators };

struct ColumnName {
  std::string_view Name;  // as --columns and the header name it
  ColumnSource Source;
  std::string_view Row;   // the row of the --registers or --flows table that holds it
};

// The registers in the order --registers prints them, then what --flows adds.
constexpr ColumnName kColumns[] = {
    {"R0", ColumnSource::Registers, "R0"}, {"R1", ColumnSource::Registers, "R1"},
    {"R2", ColumnSource::Registers, "R2"}, {"R3", ColumnSource::Registers, "R3"},
    {"R4", ColumnSource::Registers, "R4"}, {"R5", ColumnSource::Registers, "R5"},
    {"R6", ColumnSource::Registers, "R6"}, {"R7", ColumnSource::Registers, "R7"},
    {"R8", ColumnSource::Registers, "R8"}, {"R9", ColumnSource::Registers, "R9"},
    {"M", ColumnSource::Registers, "M"}, {"N", ColumnSource::Registers, "N"},
    {"I/YR", ColumnSource::Registers, "I/YR"}, {"PV", ColumnSource::Registers, "PV"},
    {"PMT", ColumnSource::Registers, "PMT"}, {"FV", ColumnSource::Registers, "FV"},
    {"P/YR", ColumnSource::Registers, "P/YR"}, {"BEGIN/END", ColumnSource::Registers, "BEGIN/END"},
    {"EFF%", ColumnSource::Registers, "EFF%"}, {"CST", ColumnSource::Registers, "CST"},
    {"PRC", ColumnSource::Registers, "PRC"},
    // One register holds the margin or the markup; the table names its row by which it holds.
    {"MAR%", ColumnSource::Registers, "MAR%"}, {"MU%", ColumnSource::Registers, "MAR%"},
    {"n", ColumnSource::Registers, "n"}, {"\u03A3x", ColumnSource::Registers, "\u03A3x"},
    {"\u03A3y", ColumnSource::Registers, "\u03A3y"}, {"\u03A3x\u00B2", ColumnSource::Registers, "\u03A3x\u00B2"},
    {"\u03A3y\u00B2", ColumnSource::Registers, "\u03A3y\u00B2"}, {"\u03A3xy", ColumnSource::Registers, "\u03A3xy"},
    {"npv", ColumnSource::Flows, "NPV"}, {"irr", ColumnSource::Flows, "IRR/YR"},
    {"annunciators", ColumnSource::Annunciators, ""},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The column a name means: the exact name first (N the periods, n the statistics count),
// else the one name equal to it but for case.
const ColumnName* FindColumn(std::string_view name) {
  for (const ColumnName& c : kColumns) {
    if (c.Name == name) return &c;
  }
  const ColumnName* found = nullptr;
  for (const ColumnName& c : kColumns) {
    if (!SameIgnoringCase(c.Name, name)) continue;
    if (found != nullptr) return nullptr;
    found = &c;
  }
  return found;
}

// ---- Rows ----

// The text of a table cell as rows give it: numbers in full precision, "." radix.
std::string CellOf(const Table& table, std::string_view row) {
  for (const TableRow& r : table.Rows) {
    if (r.Cells.size() < 2 || r.Cells[0].Kind != CellKind::Text) continue;
    const std::string& name = r.Cells[0].Text;
    if (name != row && !(row == "MAR%" && name == "MU%")) continue;
    const TableCell& value = r.Cells[1];
    return value.Kind == CellKind::Text ? value.Text : value.Kind == CellKind::Empty ? "" : ExportNumber(value.Number);
  }
  return {};
}

void AppendRow(std::string& out, long long number, const SessionReport* report, const CalcState* s,
               const std::vector<const ColumnName*>& columns, const std::string& error) {
  out += std::to_string(number);
  out += ',';
  if (report != nullptr) {
    out += CsvField(report->Line);
    out += ',';
    out += report->Value.substr(2);
  } else {
    out += ',';
  }
  Table registers;
  Table flows;
  bool haveRegisters = false;
  bool haveFlows = false;
  for (const ColumnName* c : columns) {
    out += ',';
    if (s == nullptr) continue;
    switch (c->Source) {
      case ColumnSource::Registers:
        if (!haveRegisters) registers = RegistersTable(*s);
        haveRegisters = true;
        out += CsvField(CellOf(registers, c->Row));
        break;
      case ColumnSource::Flows:
        if (!haveFlows) flows = FlowsTable(*s);
        haveFlows = true;
        out += CsvField(CellOf(flows, c->Row));
        break;
      case ColumnSource::Annunciators:
        out += CsvField(report->Annunciators);
        break;
    }
  }
  out += ',';
  out += CsvField(error);
  out += '\n';
}

// ---- The time limit of a line's searches ----

// Each worker's line while it runs: the search flag to raise once the line has run past its
// time while a search of it runs, as a key touch raises it in the window. One thread watches
// them all; a line that runs long without a search (a million keys) is left alone.
class SearchWatch {
 public:
  SearchWatch(int workers, double seconds)
      : limit_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds))),
        lines_(static_cast<size_t>(workers)) {
    // Looked at a few times within the limit, and at least every tenth of a second.
    period_ = std::min<std::chrono::steady_clock::duration>(limit_ / 4, std::chrono::milliseconds(100));
    period_ = std::max<std::chrono::steady_clock::duration>(period_, std::chrono::microseconds(200));
    thread_ = std::thread([this] { Watch(); });
  }
  ~SearchWatch() {
    {
      std::lock_guard<std::mutex> lock(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Begin(int worker, std::atomic<int>* flag) {
    std::lock_guard<std::mutex> lock(lock_);
    Line& line = lines_[static_cast<size_t>(worker)];
    line.Flag = flag;
    line.Deadline = std::chrono::steady_clock::now() + limit_;
    line.Searching.store(false);
    line.Stopped = false;
  }
  // A search of the worker's line starts, or the one running has ended.
  void Searching(int worker, bool searching) { lines_[static_cast<size_t>(worker)].Searching.store(searching); }
  // True when a search of the line was stopped.
  bool End(int worker) {
    std::lock_guard<std::mutex> lock(lock_);
    Line& line = lines_[static_cast<size_t>(worker)];
    line.Flag = nullptr;
    return line.Stopped;
  }

 private:
  struct Line {
    std::atomic<int>* Flag = nullptr;  // the line's search flag; null between lines
    std::chrono::steady_clock::time_point Deadline;
    std::atomic<bool> Searching{false};
    bool Stopped = false;
  };

  void Watch() {
    std::unique_lock<std::mutex> lock(lock_);
    while (!stop_) {
      wake_.wait_for(lock, period_);
      const auto now = std::chrono::steady_clock::now();
      for (Line& line : lines_) {
        // Raised again at every look: a line's next search clears the flag as it starts.
        if (line.Flag != nullptr && line.Searching.load() && now >= line.Deadline) {
          line.Flag->store(1);
          line.Stopped = true;
        }
      }
    }
  }

  const std::chrono::steady_clock::duration limit_;
  std::chrono::steady_clock::duration period_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Line> lines_;  // atomics do not move: a deque made at its size keeps them in place
  bool stop_ = false;
  std::thread thread_;
};

// ---- Blocks of lines ----

struct LineSpan {
  size_t Offset = 0;
  size_t Length = 0;
  bool TooLong = false;  // longer than kBatchLineLimit: not kept, not run
};

struct Block {
  long long FirstLine = 0;   // number of its first line, from 1
  std::string Text;          // the lines' bytes
  std::vector<LineSpan> Lines;
  std::string Rows;          // what the worker made of them
  long long Failed = 0;
};

// A block is handed to a worker at this many lines or bytes: enough to make the hand-over
// cheap, few enough that the rows of all blocks in flight stay small.
constexpr size_t kBlockLines = 512;
constexpr size_t kBlockBytes = 256 * 1024;

struct Shared {
  Shared(const DriverOptions& options, const CalcValues& start, const BatchHooks& hooks)
      : Options(options), Start(start), Hooks(hooks) {}
  const DriverOptions& Options;
  const CalcValues& Start;
  const BatchHooks& Hooks;
  FixedDisplay Display;
  std::vector<const ColumnName*> Columns;
  SearchWatch* Watch = nullptr;

  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<std::unique_ptr<Block>> Waiting;            // read, not yet taken by a worker
  std::map<long long, std::unique_ptr<Block>> Finished;  // run, by block number, not yet written
  bool InputDone = false;
};

// The tokens of a line as its check parsed them, so that a line is parsed once; a line of
// more (rare, and then long) is parsed again as it runs rather than held.
constexpr size_t kKeptTokens = 4096;

void RunLine(Shared& shared, int worker, long long number, std::string_view text, bool tooLong, Block& block,
             std::vector<KeyToken>& tokens) {
  std::string error;
  if (tooLong) {
    AppendRow(block.Rows, number, nullptr, nullptr, shared.Columns,
              "line longer than " + std::to_string(kBatchLineLimit) + " bytes: not run");
    ++block.Failed;
    return;
  }
  // As on the command line, a line with an unknown token runs no key at all.
  bool noWait = false;
  bool undo = false;
  bool kept = true;
  tokens.clear();
  if (!ForEachToken(text, error, [&](const KeyToken& t) {
        noWait = noWait || t.What == KeyToken::NoWaitTap;
        undo = undo || t.What == KeyToken::Undo || t.What == KeyToken::Redo;
        kept = kept && tokens.size() < kKeptTokens;
        if (kept) tokens.push_back(t);
        return true;
      })) {
    AppendRow(block.Rows, number, nullptr, nullptr, shared.Columns, error);
    ++block.Failed;
    return;
  }
  KeySession session;
  CalcState& s = session.State();
  static_cast<CalcValues&>(s) = shared.Start;
  ConnectFixedDisplay(shared.Display, s);
  // Nothing can touch a key while a search runs, so it runs on this thread, without one of
  // its own; only a line that taps a key without waiting (nowait:) needs the search running
  // beside it, to be interrupted by the key after it as in the window.
  s.Solver.RunsInline = !noWait;
  // Undo's steps are noted only for a line that takes one back.
  session.KeepUndoHistory(undo);
  // The watch looks at the line only while a search of it runs: from the search's start to
  // the end of the token that started it (inline), or to the end of the line (nowait:).
  SearchWatch& watch = *shared.Watch;
  bool searching = false;
  s.Solver.BeforeEachJob = [&watch, &searching, worker, &hook = shared.Hooks.BeforeEachSearch] {
    searching = true;
    watch.Searching(worker, true);
    if (hook) hook();
  };
  watch.Begin(worker, &s.Solver.InterruptRequested);
  auto run = [&](const KeyToken& t) {
    const bool open = session.Run(t);
    if (!noWait && searching) {  // (with nowait: the flag is the search thread's to set)
      searching = false;
      watch.Searching(worker, false);
    }
    return open;
  };
  if (kept) {
    for (const KeyToken& t : tokens) {
      if (!run(t)) break;
    }
  } else {
    ForEachToken(text, error, run);
  }
  session.Finish();
  const bool stopped = watch.End(worker);
  const SessionReport report = session.Report();
  std::string problem;
  if (stopped) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", shared.Options.LineSeconds);
    problem = std::string("stopped after ") + seconds + " s, as a key stops a search";
    ++block.Failed;
  }
  AppendRow(block.Rows, number, &report, &s, shared.Columns, problem);
  s.host.View = ViewCalls{};
}

void Work(Shared& shared, int worker) {
  std::vector<KeyToken> tokens;
  tokens.reserve(kKeptTokens);
  for (;;) {
    std::unique_ptr<Block> block;
    {
      std::unique_lock<std::mutex> lock(shared.Lock);
      shared.Changed.wait(lock, [&shared] { return !shared.Waiting.empty() || shared.InputDone; });
      if (shared.Waiting.empty()) return;
      block = std::move(shared.Waiting.front());
      shared.Waiting.pop_front();
    }
    long long number = block->FirstLine;
    for (const LineSpan& line : block->Lines) {
      RunLine(shared, worker, number++, std::string_view(block->Text).substr(line.Offset, line.Length), line.TooLong,
              *block, tokens);
    }
    block->Text = std::string();
    {
      std::lock_guard<std::mutex> lock(shared.Lock);
      const long long key = block->FirstLine;
      shared.Finished.emplace(key, std::move(block));
    }
    shared.Changed.notify_all();
  }
}

bool WriteAll(int fd, std::string_view text, std::string& error) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot write the rows: ") + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Cuts the input into blocks of whole lines; a line without its line feed at the end of the
// input is a line too.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // The next block, or null at the end of the input (or a read error, in `error`).
  std::unique_ptr<Block> Next(long long& lineNumber, std::string& error) {
    auto block = std::make_unique<Block>();
    block->FirstLine = lineNumber;
    // A block ends between lines only: a line is never split between two.
    while (lineOpen_ || (block->Lines.size() < kBlockLines && block->Text.size() < kBlockBytes)) {
      if (at_ == filled_) {
        if (ended_) break;
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          error = std::string("cannot read the lines: ") + std::strerror(errno);
          ended_ = true;
          break;
        }
        at_ = 0;
        filled_ = static_cast<size_t>(n);
        if (n == 0) {
          ended_ = true;
          if (lineOpen_) EndLine(*block);
          break;
        }
      }
      const char* start = buffer_ + at_;
      const char* feed = static_cast<const char*>(std::memchr(start, '\n', filled_ - at_));
      const size_t length = feed != nullptr ? static_cast<size_t>(feed - start) : filled_ - at_;
      Append(*block, std::string_view(start, length));
      at_ += length;
      if (feed != nullptr) {
        ++at_;
        EndLine(*block);
      }
    }
    if (block->Lines.empty()) return nullptr;
    lineNumber += static_cast<long long>(block->Lines.size());
    return block;
  }

 private:
  void Append(Block& block, std::string_view bytes) {
    if (!lineOpen_) {
      lineOpen_ = true;
      lineStart_ = block.Text.size();
      tooLong_ = false;
    }
    if (tooLong_) return;
    if (block.Text.size() - lineStart_ + bytes.size() > kBatchLineLimit) {
      // The rest of the line is only counted past, never kept.
      block.Text.resize(lineStart_);
      tooLong_ = true;
      return;
    }
    block.Text.append(bytes);
  }

  void EndLine(Block& block) {
    if (!lineOpen_) Append(block, {});
    size_t length = block.Text.size() - lineStart_;
    if (!tooLong_ && length > 0 && block.Text.back() == '\r') --length;  // a line written on Windows
    block.Lines.push_back({.Offset = lineStart_, .Length = tooLong_ ? 0 : length, .TooLong = tooLong_});
    lineOpen_ = false;
  }

  int fd_;
  char buffer_[64 * 1024];
  size_t at_ = 0;
  size_t filled_ = 0;
  bool ended_ = false;
  bool lineOpen_ = false;  // a line has begun and its line feed has not come yet
  size_t lineStart_ = 0;
  bool tooLong_ = false;
};

}  // namespace

bool ParseColumns(std::string_view list, std::vector<std::string>& columns, std::string& error) {
  columns.clear();
  while (true) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const ColumnName* c = FindColumn(name);
    if (c == nullptr) {
      error = "unknown column " + QuotedForMessage(name) + " (try 'kalvex-keys --help')";
      return false;
    }
    columns.emplace_back(c->Name);
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

std::string ColumnNameList() {
  std::string list;
  for (const ColumnName& c : kColumns) list += (list.empty() ? "" : " ") + std::string(c.Name);
  return list;
}

bool PrepareBatch(const DriverOptions& options, CalcValues& start, std::string& error) {
  FixedDisplay display;
  if (!FixedDisplayFor(options.ScreenWidth, options.ScreenHeight, display)) {
    error = UnsupportedScreenText(options.ScreenWidth, options.ScreenHeight);
    return false;
  }
  KeySession session;
  CalcState& s = session.State();
  if (!options.StateFile.empty()) {
    std::string why;
    if (!UsableAsStateFile(options.StateFile, &why)) {
      error = "refusing the state file " + QuotedForMessage(options.StateFile) + ": " + why;
      return false;
    }
    // Read as the calculator reads it at its start, but only read: a batch never sets the
    // file aside and never saves it.
    ResetTransientState(s);
    const StateLoad load = LoadStateFile(s, options.StateFile, false);
    if (load.What != StateLoad::Outcome::Loaded && load.What != StateLoad::Outcome::FirstStart) {
      error = "cannot read the state file " + QuotedForMessage(options.StateFile) + ": " + load.Reason;
      return false;
    }
    s.Mode.Reserved12 = 0;
    PrepareAfterLoad(s);
  }
  ConnectFixedDisplay(display, s);
  HostLayoutReset(s);
  session.ClearLine();
  s.host.View = ViewCalls{};
  start = s;
  return true;
}

BatchSummary RunBatch(const DriverOptions& options, const CalcValues& start, int input, int output,
                      const BatchHooks& hooks) {
  BatchSummary summary;
  Shared shared(options, start, hooks);
  FixedDisplayFor(options.ScreenWidth, options.ScreenHeight, shared.Display);
  for (const std::string& name : options.Columns) shared.Columns.push_back(FindColumn(name));

  std::string header = "line,display,x";
  for (const ColumnName* c : shared.Columns) header += "," + CsvField(c->Name);
  header += ",error\n";
  if (!WriteAll(output, header, summary.Error)) {
    summary.WriteFailed = true;
    return summary;
  }

  const int jobs = options.Jobs > 0 ? options.Jobs
                                    : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBatchJobs);
  SearchWatch watch(jobs, options.LineSeconds);
  shared.Watch = &watch;
  std::vector<std::thread> workers;
  for (int w = 0; w < jobs; ++w) workers.emplace_back([&shared, w] { Work(shared, w); });

  // Blocks read ahead and rows waiting to be written, at most this many: the memory a batch
  // takes does not grow with its length.
  const size_t inFlightLimit = static_cast<size_t>(2 * jobs + 2);
  LineReader reader(input);
  long long lineNumber = 1;
  long long nextToWrite = 1;
  size_t inFlight = 0;
  bool writing = true;
  // Writes the rows that are next in order; with `wait`, waits for the next one first. Once
  // writing has failed, blocks are only counted off as they finish, in any order.
  auto next = [&] { return writing ? shared.Finished.find(nextToWrite) : shared.Finished.begin(); };
  auto writeReady = [&](bool wait) {
    std::unique_lock<std::mutex> lock(shared.Lock);
    if (wait) shared.Changed.wait(lock, [&] { return next() != shared.Finished.end(); });
    for (auto it = next(); it != shared.Finished.end(); it = next()) {
      std::unique_ptr<Block> done = std::move(it->second);
      shared.Finished.erase(it);
      --inFlight;
      nextToWrite += static_cast<long long>(done->Lines.size());
      summary.Failed += done->Failed;
      if (!writing) continue;
      lock.unlock();
      if (!WriteAll(output, done->Rows, summary.Error)) {
        writing = false;
        summary.WriteFailed = true;
      }
      lock.lock();
    }
  };

  std::string readError;
  while (writing) {
    std::unique_ptr<Block> block = reader.Next(lineNumber, readError);
    if (!block) break;
    {
      std::lock_guard<std::mutex> lock(shared.Lock);
      shared.Waiting.push_back(std::move(block));
      ++inFlight;
    }
    shared.Changed.notify_all();
    writeReady(false);
    while (inFlight >= inFlightLimit) writeReady(true);
  }
  {
    std::lock_guard<std::mutex> lock(shared.Lock);
    shared.InputDone = true;
    // A batch whose rows cannot be written anywhere stops: the lines not yet begun are dropped.
    if (!writing) {
      inFlight -= shared.Waiting.size();
      shared.Waiting.clear();
    }
  }
  shared.Changed.notify_all();
  while (inFlight > 0) writeReady(true);
  for (std::thread& t : workers) t.join();
  summary.Lines = lineNumber - 1;
  if (!readError.empty() && summary.Error.empty()) summary.Error = readError;
  return summary;
}
