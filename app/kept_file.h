// The life of a file the calculator keeps beside its state: the state file itself, the
// tape, the statistics sums. One way for all of them: read strictly at the start (never
// through a symbolic link, never waiting on a FIFO, never more than a limit), set aside
// whole when it cannot be used rather than overwritten, written atomically when what it
// holds changed, and every failure kept where the window says it.
#pragma once

#include <functional>
#include <string>

struct KeptFile {
  std::string Name{};        // as the user is told of it: "the state file", "the tape"
  std::string Path{};        // where it is; empty when it is not kept this run
  bool Owner = false;        // this calculator writes it
  std::string Saved{};       // what the file holds, as far as this calculator knows
  bool SavedKnown = false;   // ... and whether it knows
  std::string Problem{};     // why the last save failed; empty while saving works
};

// What the start found at a kept file's path.
enum class KeptOutcome {
  Read,         // a file whose contents were taken
  Missing,      // nothing there yet
  KeptAside,    // something that could not be used, now moved aside whole (KeptAs)
  LeftInPlace,  // something that could not be used nor moved: not written this run
  Link,         // a symbolic link: never followed, neither read nor written this run
  NotRead,      // a calculator that does not own the folder could not use it: left as it is
};

struct KeptStart {
  KeptOutcome What = KeptOutcome::Missing;
  std::string Reason;  // why it could not be used, in a few words
  std::string KeptAs;  // where an unusable file went
};

// Takes what `bytes` holds, or says in `why` why it cannot.
using KeptDecoder = std::function<bool(const std::string& bytes, std::string* why)>;

// Opens the file `fileName` in `folder` at the start. The owner first removes what saves
// killed midway left beside it. What `decode` refuses (and a path that holds no regular
// file, or none that can be read) the owner moves aside, or, where it cannot, leaves and
// never writes this run; a calculator that does not own the folder only reads. The file is
// read up to `limit` bytes: one more is damage.
KeptStart OpenKeptFile(KeptFile& k, const std::string& folder, const std::string& fileName, size_t limit, bool owner,
                       const KeptDecoder& decode);

// Whether `bytes` differ from what the file holds (or a save is owed).
bool KeptFileChanged(const KeptFile& k, const std::string& bytes);
// Writes `bytes` when they differ from what the file holds, or the last save failed. A
// failure is said once on standard error and kept in Problem (the work stays in memory;
// the next save tries again); true when the file holds them.
bool SaveKeptFile(KeptFile& k, const std::string& bytes);
// The display is gone or a signal came: one last write, nothing else noted.
void SaveKeptFileNow(const KeptFile& k, const std::string& bytes);

// What a start with this outcome tells the user on standard error, or empty.
std::string KeptStartText(const KeptFile& k, const KeptStart& start);
