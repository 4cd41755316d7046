// The jobs beside the state folder: their index, their folders, and switching between them.
#include "app/jobs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/schedule_file.h"
#include "app/stat_sums_file.h"
#include "app/state_codec.h"
#include "app/state_file.h"
#include "app/tape_file.h"
#include "calculator/resets.h"
#include "platform/file_system.h"
#include "text/utf8.h"

namespace {

// Keeps the jobs in step in three places: the list in memory, the index file and a folder per job,
// where the default job has an empty folder name and lives in the root. OpenJobShelf comes first:
// it reads the index or rebuilds the list from the folders, and settles in Owner whether this
// process may write. Adding, renaming, deleting and undoing save the changed list and put the old
// one back when that fails. SwitchJob saves the job in use, remembers its live session in Left,
// and loads the other folder through the same StateKeeper.
constexpr const char* kIndexHeader = "kalvex-se jobs\t1";
constexpr const char* kFolderPrefix = "job-";

// Tabs and line ends separate the fields and lines of the index, so a name must not hold them raw.
// The backslash is doubled so that Unescaped can tell an escape from a name that really holds a
// backslash and a t.
std::string EscapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

// Strict inverse of EscapeText: a backslash at the very end or before an unknown letter fails.
// After a failure out holds a partial text and is not to be used.
bool Unescaped(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// A line with n tabs gives n + 1 fields, empty ones included, so fields[0] can be read without a
// test. The default job's line has two tabs in a row and gives an empty second field. The views
// point into the caller's text and last no longer than it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// Stops at the first character that is no digit, so job-12.deleted still gives 12 and AddJob
// counts that number as taken. A name without the prefix or without digits gives 0.
long FolderNumber(const std::string& name) {
  if (name.rfind(kFolderPrefix, 0) != 0) return 0;
  long n = 0;
  for (size_t i = std::char_traits<char>::length(kFolderPrefix); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') break;
    // Tested before the multiplication, this keeps n within a 32-bit long: the largest value let
    // through, 100000000, grows to at most 1000000009.
    if (n > 100000000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

std::string JobsFolder(const JobShelf& shelf) { return shelf.Root + "/" + kJobsFolderName; }

void AddMessage(JobShelf& shelf, const std::string& text) {
  std::fprintf(stderr, "kalvex: %s\n", text.c_str());
  shelf.Message += (shelf.Message.empty() ? "" : "; ") + text;
}


bool SaveIndex(JobShelf& shelf, std::string* why) {
  // RenameJob has no ownership test of its own and relies on this one; it puts its list back when
  // the save is refused.
  if (!shelf.Owner) {
    if (why) *why = "another calculator owns the jobs: this one only reads them";
    return false;
  }
  if (!MakeDirectories(JobsFolder(shelf))) {
    if (why) *why = "cannot make the folder " + JobsFolder(shelf);
    return false;
  }
  if (SaveKeptFile(shelf.Index, EncodeJobIndex(shelf.List))) return true;
  if (why) *why = "the jobs index could not be saved: " + shelf.Index.Problem;
  return false;
}

// Whether a job's folder can be opened: a real folder whose state file, if any, is one.
std::string FolderProblem(const std::string& path) {
  if (!IsRealFolder(path)) return KindOf(path) == PathKind::Missing ? "its folder is missing" : "it is no folder";
  std::vector<uint8_t> bytes;
  std::string why;
  switch (ReadFileBytes(path + "/" + kStateFileName, kStateFileSize + 1, bytes, &why)) {
    // AddJob makes just the folder, so a job may have no state file yet and can still be opened.
    case ReadResult::Missing:
      return {};
    case ReadResult::Read:
      return bytes.size() == kStateFileSize ? std::string() : "its state file is no state file";
    case ReadResult::NotAFile:
      return "its state file is no file";
    case ReadResult::Unreadable:
      return "its state file cannot be read (" + why + ")";
  }
  return {};
}

// The jobs found again from their folders when the index could not be read.
void Recover(JobShelf& shelf) {
  // The default job has no folder to be found by, so it is put in by hand; DecodeJobIndex would
  // refuse an index without it. It also becomes the current job, since the folders do not tell
  // which one was in use.
  shelf.List = JobIndex{.Jobs = {{.Name = kDefaultJobName, .Folder = {}}}, .Current = {}};
  std::vector<std::string> folders = FolderEntries(JobsFolder(shelf));
  // Sorting by number puts job-2 before job-10, which comparing the texts would turn round.
  std::sort(folders.begin(), folders.end(),
            [](const std::string& a, const std::string& b) { return FolderNumber(a) < FolderNumber(b); });
  for (const std::string& folder : folders) {
    // Folders that DeleteJob renamed, such as job-3.deleted, fail the name test and do not come
    // back as jobs.
    if (!IsJobFolderName(folder) || !IsRealFolder(JobsFolder(shelf) + "/" + folder)) continue;
    if (shelf.List.Jobs.size() >= kJobLimit) break;
    shelf.List.Jobs.push_back({.Name = "Job " + folder.substr(std::char_traits<char>::length(kFolderPrefix)) + " (" +
                                       folder + ")",
                               .Folder = folder});
  }
}

bool Listed(const JobIndex& index, const std::string& folder) {
  return std::any_of(index.Jobs.begin(), index.Jobs.end(), [&folder](const JobEntry& j) { return j.Folder == folder; });
}

}  // namespace

std::string EscapedJobName(const std::string& name) { return EscapeText(name); }

std::string ShortJobName(const std::string& name, size_t bytes) {
  std::string shown = OneLineName(name);
  if (shown.size() <= bytes) return shown;
  // The ellipsis takes 3 bytes in UTF-8, so bytes must be at least 3. The loop then steps back
  // over continuation bytes so that no character is split: with a limit of 10 the cut starts at 7,
  // and a two-byte character in bytes 6 and 7 moves it to 6.
  size_t cut = bytes - 3;
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  return shown.substr(0, cut) + "\u2026";
}

std::string QuotedJobName(const std::string& name) { return "\u201C" + ShortJobName(name, 60) + "\u201D"; }

// Accepts the prefix and 1 to 9 digits without a leading zero, so a number has one spelling: job-7
// passes, job-07 and job-7.deleted do not. Folder names read from the index are tested here before
// they become part of a path.
bool IsJobFolderName(const std::string& folder) {
  const size_t prefix = std::char_traits<char>::length(kFolderPrefix);
  if (folder.size() <= prefix || folder.size() > prefix + 9 || folder.rfind(kFolderPrefix, 0) != 0) return false;
  if (folder[prefix] == '0') return false;
  return std::all_of(folder.begin() + static_cast<long>(prefix), folder.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Folders are written unescaped, being empty or of the form IsJobFolderName accepts. The order of
// the lines is the order of the list.
std::string EncodeJobIndex(const JobIndex& index) {
  std::string out = std::string(kIndexHeader) + "\n";
  out += "current\t" + index.Current + "\n";
  for (const JobEntry& job : index.Jobs) out += "job\t" + job.Folder + "\t" + EscapeText(job.Name) + "\n";
  return out;
}

// Returns an empty text when the name is fit. The entry with the given folder does not count as a
// duplicate, so RenameJob can keep a job's own name. The limit counts characters, not bytes.
std::string JobNameProblem(const JobIndex& index, const std::string& name, const std::string& folder) {
  if (!IsUtf8(name)) return "a job's name must be text";
  const std::optional<std::u32string> chars = DecodeUtf8(name);
  if (!chars || chars->empty()) return "a job needs a name";
  if (chars->size() > kJobNameLimit) return "a job's name has at most " + std::to_string(kJobNameLimit) + " characters";
  for (const JobEntry& job : index.Jobs) {
    if (job.Name == name && job.Folder != folder) return "there is a job named " + QuotedJobName(name) + " already";
  }
  return {};
}

// Decodes into a local index and moves it out at the very end, so a failure leaves the caller's
// index as it was.
bool DecodeJobIndex(const std::string& bytes, JobIndex& index, std::string* why) {
  JobIndex read;
  std::string_view rest = bytes;
  size_t lineNumber = 0;
  bool current = false;
  auto fail = [&](const std::string& what) {
    if (why) *why = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // The loop depends on this: with a line end as the last byte, find cannot miss while text
  // remains, and end + 1 stays within rest. It also catches a file cut off inside a line.
  if (bytes.empty() || bytes.back() != '\n') {
    if (why) *why = "it does not end with a whole line";
    return false;
  }
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    ++lineNumber;
    if (lineNumber == 1) {
      if (line != kIndexHeader) return fail("not a jobs index");
      continue;
    }
    const std::vector<std::string_view> fields = Fields(line);
    // A second current line fails this test and is refused by the job test below.
    if (fields[0] == "current" && fields.size() == 2 && !current) {
      current = true;
      read.Current = std::string(fields[1]);
      continue;
    }
    if (fields[0] != "job" || fields.size() != 3) return fail("not a job");
    JobEntry job;
    job.Folder = std::string(fields[1]);
    if (!job.Folder.empty() && !IsJobFolderName(job.Folder)) return fail("no folder of ours");
    if (job.Folder.empty() && Listed(read, job.Folder)) return fail("the default job twice");
    if (!Unescaped(fields[2], job.Name)) return fail("a name with a bad escape");
    if (const std::string problem = JobNameProblem(read, job.Name); !problem.empty()) return fail(problem);
    if (Listed(read, job.Folder)) return fail("a folder twice");
    if (read.Jobs.size() >= kJobLimit) return fail("more than " + std::to_string(kJobLimit) + " jobs");
    read.Jobs.push_back(std::move(job));
  }
  if (!current) {
    if (why) *why = "no current job";
    return false;
  }
  if (!Listed(read, "")) {
    if (why) *why = "no default job";
    return false;
  }
  // Tested after the loop, because EncodeJobIndex writes the current line before the jobs it
  // refers to.
  if (!Listed(read, read.Current)) {
    if (why) *why = "the current job is not listed";
    return false;
  }
  index = std::move(read);
  return true;
}

std::string JobFolderPath(const JobShelf& shelf, const std::string& folder) {
  return folder.empty() ? shelf.Root : JobsFolder(shelf) + "/" + folder;
}

// Loads into a local CalcState, so listing a job does not disturb the one in use. Current is false
// because JobRows builds the row of the job in use itself.
JobRow JobRowOfFolder(const std::string& name, const std::string& path) {
  JobRow row{.Name = name, .DayChanged = DayChanged(path + "/" + kStateFileName), .Summary = {}, .Current = false};
  CalcState s;
  LoadStateFile(s, path + "/" + kStateFileName, false);
  row.Summary = JobSummary(s);
  return row;
}

const JobEntry* FindJobByName(const JobShelf& shelf, const std::string& name) {
  for (const JobEntry& job : shelf.List.Jobs) {
    if (job.Name == name) return &job;
  }
  return nullptr;
}

// The pointer leads into shelf.List.Jobs and is good only until that vector changes. An empty
// folder finds the default job.
const JobEntry* FindJobByFolder(const JobShelf& shelf, const std::string& folder) {
  for (const JobEntry& job : shelf.List.Jobs) {
    if (job.Folder == folder) return &job;
  }
  return nullptr;
}

// If the current folder is not listed, the static entry is returned, so callers need no null test.
const JobEntry& CurrentJob(const JobShelf& shelf) {
  static const JobEntry kNone{.Name = kDefaultJobName, .Folder = {}};
  const JobEntry* job = FindJobByFolder(shelf, shelf.List.Current);
  return job != nullptr ? *job : kNone;
}

long DayChanged(const std::string& path) {
  const long long seconds = ModifiedSeconds(path);
  if (seconds < 0) return -1;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return -1;
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024. The day is the
  // local one, as the user's calendar shows it.
  return DayNumber(CalendarDate{.Year = local.tm_year + 1900, .Month = local.tm_mon + 1, .Day = local.tm_mday});
}

// Drops whatever the shelf held. An empty root gives a shelf with just the default job and no
// right to write.
void OpenJobShelf(JobShelf& shelf, const std::string& root, bool owner) {
  shelf = JobShelf{};
  shelf.Root = root;
  shelf.Owner = owner && !root.empty();
  // Set before the index is read, since this list is what remains when there is no index file.
  shelf.List = JobIndex{.Jobs = {{.Name = kDefaultJobName, .Folder = {}}}, .Current = {}};
  if (root.empty()) return;
  const KeptStart start = OpenKeptFile(shelf.Index, JobsFolder(shelf), kJobIndexFileName, kJobIndexFileLimit,
                                       shelf.Owner, [&shelf](const std::string& bytes, std::string* why) {
                                         return DecodeJobIndex(bytes, shelf.List, why);
                                       });
  bool rewrite = false;
  switch (start.What) {
    case KeptOutcome::Read:
    case KeptOutcome::Missing:
      break;
    case KeptOutcome::KeptAside:
      Recover(shelf);
      AddMessage(shelf, "the jobs index was damaged (" + start.Reason + "): kept as " + start.KeptAs +
                            "; the jobs were found again from their folders and named after them");
      rewrite = true;
      break;
    case KeptOutcome::NotRead:
    case KeptOutcome::LeftInPlace:
    case KeptOutcome::Link:
      Recover(shelf);
      AddMessage(shelf, KeptStartText(shelf.Index, start) + "; the jobs are named after their folders");
      // Giving up ownership makes SaveIndex refuse from here on, so this session does not write
      // over the index, and the loop below moves no folder aside.
      shelf.Owner = false;
      break;
  }
  // A job whose folder cannot be opened is kept aside, and the others open.
  for (size_t i = 0; i < shelf.List.Jobs.size();) {
    const JobEntry job = shelf.List.Jobs[i];
    const std::string path = JobFolderPath(shelf, job.Folder);
    // The default job is exempt: its folder is the root itself, and the list must keep it.
    const std::string problem = job.Folder.empty() ? std::string() : FolderProblem(path);
    if (problem.empty()) {
      ++i;
      continue;
    }
    std::string said = "the job " + QuotedJobName(job.Name) + " cannot be opened (" + problem + ")";
    if (shelf.Owner && KindOf(path) != PathKind::Missing) {
      std::string why;
      const std::string aside = SetAside(path, &why);
      said += aside.empty() ? ": it is left as it is (" + why + ")" : ": its folder was kept as " + aside;
    }
    AddMessage(shelf, said);
    // i stays as it is, since the erase moves the next job into this place.
    shelf.List.Jobs.erase(shelf.List.Jobs.begin() + static_cast<long>(i));
    rewrite = true;
  }
  // The current job may just have been dropped. An empty folder name falls back to the default
  // job, which the loop does not remove.
  if (FindJobByFolder(shelf, shelf.List.Current) == nullptr) shelf.List.Current.clear();
  if (rewrite && shelf.Owner) {
    std::string why;
    if (!SaveIndex(shelf, &why)) AddMessage(shelf, why);
  }
}

bool AddJob(JobShelf& shelf, const std::string& name, std::string& folder, std::string* why) {
  if (!shelf.Owner) {
    if (why) *why = "another calculator owns the jobs: this one only reads them";
    return false;
  }
  if (std::string problem = JobNameProblem(shelf.List, name); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  if (shelf.List.Jobs.size() >= kJobLimit) {
    if (why) *why = "there are " + std::to_string(kJobLimit) + " jobs already";
    return false;
  }
  // A number never used in the folder, not even by a folder kept aside or deleted.
  long next = 0;
  // With job-2 listed and job-5.deleted still on disk the new folder is job-6. The list and the
  // deleted jobs are counted as well as the entries on disk, so a number still in use there is not
  // given out again.
  for (const std::string& entry : FolderEntries(JobsFolder(shelf))) next = std::max(next, FolderNumber(entry));
  for (const JobEntry& job : shelf.List.Jobs) next = std::max(next, FolderNumber(job.Folder));
  for (const DeletedJob& gone : shelf.Deleted) next = std::max(next, FolderNumber(gone.Job.Folder));
  folder = kFolderPrefix + std::to_string(next + 1);
  const std::string path = JobFolderPath(shelf, folder);
  // The folder is made before the index names it, so a stop between the two steps leaves an
  // unlisted folder and not a listed job without one.
  if (!MakeDirectories(path) || !IsRealFolder(path)) {
    if (why) *why = "cannot make the folder " + path;
    return false;
  }
  const JobIndex before = shelf.List;
  shelf.List.Jobs.push_back({.Name = name, .Folder = folder});
  if (!SaveIndex(shelf, why)) {
    shelf.List = before;
    RemoveFolderOfFiles(path);
    return false;
  }
  shelf.Rows[folder] = JobRowOfFolder(name, path);
  return true;
}

bool RenameJob(JobShelf& shelf, const std::string& folder, const std::string& name, std::string* why) {
  if (FindJobByFolder(shelf, folder) == nullptr) {
    if (why) *why = "no such job";
    return false;
  }
  if (std::string problem = JobNameProblem(shelf.List, name, folder); !problem.empty()) {
    if (why) *why = problem;
    return false;
  }
  const JobIndex before = shelf.List;
  for (JobEntry& job : shelf.List.Jobs) {
    if (job.Folder == folder) job.Name = name;
  }
  if (!SaveIndex(shelf, why)) {
    shelf.List = before;
    return false;
  }
  if (auto row = shelf.Rows.find(folder); row != shelf.Rows.end()) row->second.Name = name;
  return true;
}

bool DeleteJob(JobShelf& shelf, const std::string& folder, std::string* why) {
  const JobEntry* job = FindJobByFolder(shelf, folder);
  if (job == nullptr) {
    if (why) *why = "no such job";
    return false;
  }
  if (folder.empty()) {
    if (why) *why = "the first job is the calculator's own state and stays; rename it if you like";
    return false;
  }
  if (folder == shelf.List.Current) {
    if (why) *why = "this is the job in use: open another one first";
    return false;
  }
  // Asked before the folder is moved; SaveIndex would refuse too, but only after the move.
  if (!shelf.Owner) {
    if (why) *why = "another calculator owns the jobs: this one only reads them";
    return false;
  }
  const JobIndex before = shelf.List;
  const auto at = std::find(shelf.List.Jobs.begin(), shelf.List.Jobs.end(), *job);
  // The entry is copied because job points into the vector that the erase below changes. The
  // folder is renamed, not removed, so UndoDelete can bring it back until FinishDeletes runs.
  DeletedJob gone{.Job = *job, .Position = static_cast<size_t>(at - shelf.List.Jobs.begin()),
                  .Aside = JobsFolder(shelf) + "/" + folder + ".deleted"};
  if (!MovePath(JobFolderPath(shelf, folder), gone.Aside, why)) return false;
  shelf.List.Jobs.erase(at);
  if (!SaveIndex(shelf, why)) {
    // Both steps are taken back, so the list and the folder's name agree again.
    shelf.List = before;
    MovePath(gone.Aside, JobFolderPath(shelf, folder));
    return false;
  }
  shelf.Deleted.push_back(std::move(gone));
  return true;
}

bool UndoDelete(JobShelf& shelf, std::string& name, std::string* why) {
  if (shelf.Deleted.empty()) {
    if (why) *why = "no job was deleted";
    return false;
  }
  // The job deleted last comes back first. It is a copy, and the entry stays in Deleted until the
  // index is saved, so a failed undo can be tried again.
  DeletedJob gone = shelf.Deleted.back();
  // A job made meanwhile may have taken the name: the one coming back says so in its own.
  std::string comesBack = gone.Job.Name;
  // Tries the old name, then the same with (2) up to (99). A longer name can also break the length
  // limit, in which case the undo is refused below.
  for (int n = 2; !JobNameProblem(shelf.List, comesBack).empty() && n < 100; ++n) {
    comesBack = gone.Job.Name + " (" + std::to_string(n) + ")";
  }
  if (!JobNameProblem(shelf.List, comesBack).empty()) {
    if (why) *why = "another job has its name now: rename that one first";
    return false;
  }
  if (!MovePath(gone.Aside, JobFolderPath(shelf, gone.Job.Folder), why)) return false;
  const JobIndex before = shelf.List;
  // The list may have become shorter since the delete, so the old position is held to its end.
  const size_t at = std::min(gone.Position, shelf.List.Jobs.size());
  shelf.List.Jobs.insert(shelf.List.Jobs.begin() + static_cast<long>(at), {.Name = comesBack, .Folder = gone.Job.Folder});
  if (!SaveIndex(shelf, why)) {
    shelf.List = before;
    MovePath(JobFolderPath(shelf, gone.Job.Folder), gone.Aside);
    return false;
  }
  shelf.Deleted.pop_back();
  if (auto row = shelf.Rows.find(gone.Job.Folder); row != shelf.Rows.end()) row->second.Name = comesBack;
  name = comesBack;
  return true;
}

void FinishDeletes(JobShelf& shelf) {
  for (const DeletedJob& gone : shelf.Deleted) {
    std::string why;
    if (!RemoveFolderOfFiles(gone.Aside, &why)) {
      std::fprintf(stderr, "kalvex: the deleted job's folder %s stays: %s\n", gone.Aside.c_str(), why.c_str());
    }
  }
  // Cleared even when a folder could not be removed, so after this call UndoDelete finds nothing
  // to bring back.
  shelf.Deleted.clear();
}

// A shelf that is not the owner's notes the change in memory and reports success. Current stays
// changed even when the save fails, because SwitchJob calls this with the other job already
// loaded.
bool NoteCurrentJob(JobShelf& shelf, const std::string& folder, std::string* why) {
  shelf.List.Current = folder;
  if (!shelf.Owner) return true;
  return SaveIndex(shelf, why);
}

// The files are replaced one by one, not as a set: the first failure skips the rest, and those
// already written stay. A null schedule leaves the schedule file untouched.
bool WriteJobFiles(const std::string& folder, const CalcState& s, const ScheduleOptions* schedule, std::string* why) {
  const StateBytes state = EncodeState(s);
  const std::string tape = EncodeTape(s.Tape);
  const std::string sums = EncodeStatSums(s.Shift);
  if (!WriteFileAtomically(folder + "/" + kStateFileName, state.data(), state.size(), why) ||
      !WriteFileAtomically(folder + "/" + kTapeFileName, reinterpret_cast<const uint8_t*>(tape.data()), tape.size(), why) ||
      !WriteFileAtomically(folder + "/" + kStatSumsFileName, reinterpret_cast<const uint8_t*>(sums.data()), sums.size(),
                           why)) {
    return false;
  }
  if (schedule == nullptr) return true;
  const std::string settings = EncodeScheduleSettings(*schedule);
  return WriteFileAtomically(folder + "/" + kScheduleFileName, reinterpret_cast<const uint8_t*>(settings.data()),
                             settings.size(), why);
}

std::vector<JobRow> JobRows(JobShelf& shelf, const CalcState& s, const StateKeeper& keeper) {
  std::vector<JobRow> rows;
  rows.reserve(shelf.List.Jobs.size());
  for (const JobEntry& job : shelf.List.Jobs) {
    // The job in use is summed up from the live state, which may be ahead of its file.
    if (job.Folder == shelf.List.Current) {
      rows.push_back({.Name = job.Name, .DayChanged = DayChanged(keeper.State.Path), .Summary = JobSummary(s),
                      .Current = true});
      continue;
    }
    // Read from its folder the first time the page lists it, then known: a job not in use
    // changes only when it is left, which notes its row.
    auto known = shelf.Rows.find(job.Folder);
    if (known == shelf.Rows.end()) {
      known = shelf.Rows.emplace(job.Folder, JobRowOfFolder(job.Name, JobFolderPath(shelf, job.Folder))).first;
    }
    JobRow row = known->second;
    // The name comes from the index list, so a cached row cannot show an old one.
    row.Name = job.Name;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Expects a keeper that has already started on the default job, whose notice and message are
// carried over. Does nothing when the default job is the current one.
void OpenJobAtStart(JobShelf& shelf, KeySession& session, StateKeeper& keeper) {
  if (shelf.List.Current.empty()) return;
  CalcState& s = session.State();
  // Blanked before the load, so that nothing of the default job remains where the other folder has
  // no file to replace it.
  s.Tape = TapeRecord{};
  s.Shift = StatShift{};
  if (keeper.Schedule != nullptr) *keeper.Schedule = ScheduleOptions{};
  const std::u16string notice = keeper.StartNotice;
  const std::string message = keeper.PanelMessage;
  StartKeepingIn(keeper, s, JobFolderPath(shelf, shelf.List.Current), shelf.Owner);
  // What the default job's files had to say is still worth saying.
  if (keeper.StartNotice.empty()) keeper.StartNotice = notice;
  if (!message.empty()) keeper.PanelMessage = message + (keeper.PanelMessage.empty() ? "" : "; ") + keeper.PanelMessage;
}

// The order matters: finish, save, remember, blank, load, note. Nothing is blanked before the save
// has worked, so a failed save leaves the user in the old job. Switching to the job in use returns
// true without saving.
bool SwitchJob(JobShelf& shelf, KeySession& session, StateKeeper& keeper, const std::string& folder, std::string* why) {
  const JobEntry* target = FindJobByFolder(shelf, folder);
  if (target == nullptr) {
    if (why) *why = "no such job";
    return false;
  }
  if (folder == shelf.List.Current) return true;
  CalcState& s = session.State();
  // A held number lets its keys act and a search posts, as at a close: what is saved is
  // the job as the user left it.
  session.Finish();
  if (!SaveAtClose(keeper, s)) {
    if (why) *why = "still in " + QuotedJobName(CurrentJob(shelf).Name) + ", since it cannot be saved: " + CloseFailureText(keeper);
    return false;
  }
  const std::string left = shelf.List.Current;
  JobMemory& memory = shelf.Left[left];
  memory.Values = static_cast<const CalcValues&>(s);
  memory.Tape = s.Tape;
  memory.LastIrr = s.LastIrr;
  memory.History = UndoHistory{};
  // Trades the session's undo history for the blank one set just before, so a job not yet opened
  // in this session starts without the steps of the job left.
  session.SwapHistory(memory.History);
  // Noted now, while keeper.State.Path still names the old job's file and s still holds its
  // values.
  shelf.Rows[left] = JobRow{.Name = CurrentJob(shelf).Name, .DayChanged = DayChanged(keeper.State.Path),
                            .Summary = JobSummary(s), .Current = false};

  // The other job's files, as a start reads them.
  const uint64_t tapeVersion = s.Tape.Version;
  s.Tape = TapeRecord{};
  s.Shift = StatShift{};
  s.LastIrr = IrrRecord{};
  if (keeper.Schedule != nullptr) *keeper.Schedule = ScheduleOptions{};
  ResetTransientState(s);
  StartKeepingIn(keeper, s, JobFolderPath(shelf, folder), shelf.Owner);
  HostLayoutReset(s);
  const auto kept = shelf.Left.find(folder);
  // Comes after the load, so the remembered values win over those read from the files.
  if (kept != shelf.Left.end()) {
    // As it was left this session: the number half keyed, the calculation pending.
    static_cast<CalcValues&>(s) = kept->second.Values;
    s.Tape = kept->second.Tape;
    s.LastIrr = kept->second.LastIrr;
    session.SwapHistory(kept->second.History);
    // The session holds this memory live again; the next switch away stores a fresh one.
    shelf.Left.erase(kept);
  } else {
    session.ClearLine();
  }
  // The tape's count goes on from the job left, so that nothing takes this tape for that one.
  s.Tape.Version = std::max(s.Tape.Version, tapeVersion) + 1;
  session.Refresh();
  std::string noted;
  // The switch stands even if the index cannot be saved, since the other job is already loaded;
  // the failure is only printed.
  if (!NoteCurrentJob(shelf, folder, &noted)) std::fprintf(stderr, "kalvex: %s\n", noted.c_str());
  return true;
}
