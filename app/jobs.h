// Jobs: whole calculators kept apart under names the user gives ("Smith mortgage", "Plant
// B"), so that NPV's result in PV or a P/YR set for a project never lands in a mortgage.
//
// The default job is the state folder itself: its state file, tape, sums and schedule
// settings are where they always were, so nothing changes for a user who never makes a
// job. Every other job is a folder of the same files under jobs/ beside them, named by the
// program (job-1, job-2, ...); the names the user gives are text of any kind, kept only in
// jobs/index.tsv, never used as a path. Each job's files are kept by a StateKeeper on its
// folder (app/state_keeper.h), so whatever the keeper keeps is kept per job.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/kept_file.h"
#include "app/state_keeper.h"
#include "calculator/calc_state.h"
#include "desk/tables.h"
#include "keypad/key_session.h"

inline constexpr const char* kJobsFolderName = "jobs";
inline constexpr const char* kJobIndexFileName = "index.tsv";
inline constexpr const char* kDefaultJobName = "Main";
constexpr size_t kJobNameLimit = 1000;  // characters of a name
constexpr size_t kJobLimit = 1000;      // jobs, the default one included
// Every name at its longest, each character escaped in four bytes, with room for the rest.
constexpr size_t kJobIndexFileLimit = kJobLimit * (kJobNameLimit * 8 + 64);

struct JobEntry {
  std::string Name;    // the user's text (UTF-8): any characters, line breaks included
  std::string Folder;  // under jobs/, as the program named it; empty for the default job
  friend bool operator==(const JobEntry&, const JobEntry&) = default;
};

// What jobs/index.tsv holds: the jobs in the order the page lists them (the default job
// among them), and the one the calculator works in.
struct JobIndex {
  std::vector<JobEntry> Jobs;
  std::string Current;  // a listed job's Folder
  friend bool operator==(const JobIndex&, const JobIndex&) = default;
};

// The index as the file holds it, and read back strictly: a header, the current job,
// one line per job with its folder and its name escaped (\\ \t \n \r); every name valid
// UTF-8 of 1 to kJobNameLimit characters and unique, every folder one the program names,
// the default job once. False with the reason for anything else.
std::string EncodeJobIndex(const JobIndex& index);
bool DecodeJobIndex(const std::string& bytes, JobIndex& index, std::string* why);
// Why `name` cannot name a job (empty, too long, not text, another job's), or empty when
// it can; `folder` is the job being renamed, whose own name may stay.
std::string JobNameProblem(const JobIndex& index, const std::string& name, const std::string& folder = "-");
// A name as the index and kalvex-keys --list-jobs write it (\\ \t \n \r escaped), and as
// messages quote it: on one line, cut past 60 bytes, in quotation marks.
std::string EscapedJobName(const std::string& name);
std::string QuotedJobName(const std::string& name);
// On one line and at most about `bytes` long, cut at a character with "…".
std::string ShortJobName(const std::string& name, size_t bytes);
// Whether a folder name is one the program makes (job-1, job-2, ...).
bool IsJobFolderName(const std::string& folder);

// A job deleted this session: its folder moved aside under jobs/ until the program ends,
// where Undo delete brings it back from.
struct DeletedJob {
  JobEntry Job;
  size_t Position = 0;  // its place in the list
  std::string Aside;    // where its folder is now
};

// What a job left this session was like, so that going back finds it exactly so: the
// number half keyed and the calculation pending (which no file keeps), the tape, and its
// undo history.
struct JobMemory {
  CalcValues Values;
  TapeRecord Tape;
  IrrRecord LastIrr;
  UndoHistory History;
};

// The jobs beside a state folder and the calculator's work in them.
struct JobShelf {
  std::string Root;             // the state folder: the default job's
  bool Owner = false;           // this calculator owns the folder and may write any job
  KeptFile Index{.Name = "the jobs index"};
  JobIndex List;
  std::vector<DeletedJob> Deleted;            // the latest last
  std::map<std::string, JobMemory> Left;      // by folder: jobs left this session
  std::map<std::string, JobRow> Rows;         // by folder: what the page listed of jobs not in use
  std::string Message;                        // what opening them had to say, or empty
};

// Opens the jobs of a state folder (`root`): reads the index (a damaged one is kept aside,
// and the jobs are found again from their folders, named after them), checks each job's
// folder (one that is no real folder, or whose state file is no state file, is kept
// aside and left out while the others open); each job's summary is read when the page
// first lists it. Without
// `owner` nothing on disk changes. The current job is the index's, or the default job.
void OpenJobShelf(JobShelf& shelf, const std::string& root, bool owner);
// Where a job's files are: the state folder for the default job, else its folder.
std::string JobFolderPath(const JobShelf& shelf, const std::string& folder);
// The job named exactly `name`, or null.
const JobEntry* FindJobByName(const JobShelf& shelf, const std::string& name);
const JobEntry* FindJobByFolder(const JobShelf& shelf, const std::string& folder);
const JobEntry& CurrentJob(const JobShelf& shelf);

// The changes the jobs page makes. Each writes the index at once (as the user acts, not a
// second later) and returns false, with the reason and nothing changed, when it cannot.
// A new job gets a folder of its own; `copyFrom`, when given, is a calculator whose
// values, tape and sums it starts from (else the defaults).
bool AddJob(JobShelf& shelf, const std::string& name, std::string& folder, std::string* why);
bool RenameJob(JobShelf& shelf, const std::string& folder, const std::string& name, std::string* why);
// The default job and the job in use cannot be deleted; the folder of another is moved
// aside, to come back with UndoDelete or go when the program ends (FinishDeletes).
bool DeleteJob(JobShelf& shelf, const std::string& folder, std::string* why);
bool UndoDelete(JobShelf& shelf, std::string& name, std::string* why);
void FinishDeletes(JobShelf& shelf);
// Notes the job in use in the index.
bool NoteCurrentJob(JobShelf& shelf, const std::string& folder, std::string* why);

// Writes a new job's files from a calculator (a copy of the one in use): the state file,
// the tape and the statistics sums, as the keeper writes them.
bool WriteJobFiles(const std::string& folder, const CalcState& s, const ScheduleOptions* schedule, std::string* why);

// The page's rows: every job, the one in use from the calculator itself.
std::vector<JobRow> JobRows(JobShelf& shelf, const CalcState& s, const StateKeeper& keeper);
// The row of the job named `name` as its folder `path` holds it (its state file read).
JobRow JobRowOfFolder(const std::string& name, const std::string& path);
// The day (DayNumber) a file last changed, by the local calendar, or -1.
long DayChanged(const std::string& path);

// At the start, once the default job is open (StartKeeping): the job in use when the
// calculator last closed, when that is another.
void OpenJobAtStart(JobShelf& shelf, KeySession& session, StateKeeper& keeper);

// Leaves the job in use for the job at `folder`: ends what runs (a held number, a search),
// saves the job left as a close does, and refuses (false, with why; nothing changed) when
// it cannot be saved, so that nothing is lost. Then opens the other job's files through
// the keeper and puts back what it was like when left this session (its undo history
// too), or starts it as the calculator starts. The index notes the job in use.
bool SwitchJob(JobShelf& shelf, KeySession& session, StateKeeper& keeper, const std::string& folder, std::string* why);
