// Files for the state file: strict opening, bounded reads, atomic replacement, setting a
// foreign file aside, the folder lock, and the per-user folders. The primitive calls go
// through a table so tests can make them fail on purpose.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The primitive operations of the file layer, POSIX-shaped: every system call the layer
// makes goes through this table. A test may replace any of them (for example a Write that
// fails the third time) and restore them after, or have the Nth call of any kind fail
// (FailFileCall).
struct FileOps {
  int (*Open)(const char* path, int flags, mode_t mode);
  int (*MakeTemporary)(char* pathTemplate);  // mkstemp-like: fills in XXXXXX, opens 0600
  ssize_t (*Read)(int fd, void* data, size_t size);
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Sync)(int fd);
  int (*Close)(int fd);
  int (*Rename)(const char* from, const char* to);
  int (*Unlink)(const char* path);
  int (*Lock)(int fd, int operation);        // flock-like
  int (*Stat)(const char* path, struct stat* st);
  int (*LinkStat)(const char* path, struct stat* st);  // lstat: a link itself
  int (*FileStat)(int fd, struct stat* st);
  int (*MakeFolder)(const char* path, mode_t mode);
  int (*ChangeMode)(int fd, mode_t mode);
  DIR* (*OpenFolder)(const char* path);
  dirent* (*ReadFolder)(DIR* folder);
  int (*CloseFolder)(DIR* folder);
  int (*RemoveFolder)(const char* path);  // rmdir: an empty folder
};
FileOps& CurrentFileOps();
const FileOps& RealFileOps();

// For tests: the Nth call of the file layer from now (counting from 1, any operation) fails
// with `error` as the system would have it fail, and with fromThenOn every call after it
// too; n = 0 ends it. A failing Close or CloseFolder still lets the descriptor go.
void FailFileCall(int n, int error, bool fromThenOn = false);
// The calls the file layer made since the last FailFileCall.
int FileCallsMade();

// What a path holds.
enum class PathKind {
  Missing,  // nothing there
  Regular,  // a regular file (a symbolic link to one counts as one)
  Other,    // a folder, FIFO, device, socket or a link to one of those
};
PathKind KindOf(const std::string& path, uint64_t* size = nullptr);
// Whether the path itself is a symbolic link (to anything, or dangling).
bool IsSymbolicLink(const std::string& path);

enum class ReadResult {
  Read,         // the bytes up to the limit, or all there were
  Missing,      // no such file
  NotAFile,     // a folder, FIFO, device or socket: never opened for reading
  Unreadable,   // it exists but could not be opened or read (permissions, I/O)
};
// Reads at most limit bytes from the start of a regular file, without ever waiting on a
// FIFO or device; `why` says what went wrong in a few words.
ReadResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string* why = nullptr);

// Replaces path with data so that a reader sees either the old file whole or the new one
// whole: a temporary file in the same folder is written, synced and renamed over it. False
// with a reason when any step failed; the old file is then untouched and no temporary stays.
// Our own files stay private to the user (0600); a file the user exports for others
// (FileAccess::AsUsual) gets the mode of the file it replaces, or the one the umask gives a
// new file, as any program's saved file does.
enum class FileAccess { Private, AsUsual };
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string* why = nullptr,
                         FileAccess access = FileAccess::Private);

// The temporary file a save writes is named after the file, cut to this many bytes, then
// "." and six characters: a file name may use all 255 bytes a name can have, and the
// temporary beside it must still fit.
constexpr size_t kTemporaryNameLength = 32;
// The temporary's name without its six characters: baseName (cut at a character's start)
// and ".".
std::string TemporaryPrefix(const std::string& baseName);

// Moves what is at path aside to path + ".kept-YYYYMMDD-HHMMSS" (with a number added when
// that exists), so that a file we cannot use is never overwritten. The new path, or empty
// with a reason.
std::string SetAside(const std::string& path, std::string* why = nullptr);

// Folders a program keeps of its own (one per job): what a folder holds, by name (not "."
// nor ".."; empty when it cannot be read), whether a path is a real folder (a symbolic
// link to one is not), when a file last changed (seconds since 1970, or -1), moving a
// path to another name in the same file system, and removing a folder of plain files we
// wrote (anything else in it, a subfolder or a link, is left, and so is the folder).
std::vector<std::string> FolderEntries(const std::string& folder);
bool IsRealFolder(const std::string& path);
long long ModifiedSeconds(const std::string& path);
bool MovePath(const std::string& from, const std::string& to, std::string* why = nullptr);
bool RemoveFolderOfFiles(const std::string& folder, std::string* why = nullptr);

// Removes temporaries a save killed midway left in folder: regular files named
// TemporaryPrefix(baseName) + six characters, as WriteFileAtomically names them. Call it only while
// holding the folder's lock, so no save of another process is running.
void RemoveStaleTemporaries(const std::string& folder, const std::string& baseName);

// An exclusive lock on the folder itself (flock on the folder), never waiting: the fd to
// keep while the lock is wanted, -1 when another process holds it (*held = true) or the
// folder cannot be locked at all.
int LockFolder(const std::string& folder, bool* held = nullptr, std::string* why = nullptr);
void UnlockFolder(int fd);

// The user's home folder: $HOME when it is absolute, else the password database's; empty
// without one.
std::string HomeDirectory();
// An XDG base folder: the variable when it holds an absolute path, else `fallback` below
// the home folder; empty without either.
std::string BaseDirectory(const char* variable, const char* fallback);

// The folder for the application's state: $XDG_STATE_HOME/kalvex-se (an empty or relative
// value is ignored), else ~/.local/state/kalvex-se; created with mode 0700. Empty on failure.
std::string StateDirectory();
// The same for configuration ($XDG_CONFIG_HOME/kalvex-se, else ~/.config/kalvex-se).
std::string ConfigDirectory();
// The same for caches ($XDG_CACHE_HOME/kalvex-se, else ~/.cache/kalvex-se): files that can
// be made again and may be deleted at any time.
std::string CacheDirectory();
// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, which a desktop in another language sets to its own
// word), else ~/Documents, whichever is a folder; else the home folder. Empty without one.
std::string DocumentsDirectory();
// The folder `name` (XDG_DOCUMENTS_DIR) stands for in the text of a user-dirs.dirs file:
// a line NAME="$HOME/..." or NAME="/...". Empty when it is not there or not in that form.
std::string UserDirectoryFrom(std::string_view text, std::string_view name, const std::string& home);
// Creates a folder and its parents (mode 0700 for the new ones); true if it exists after.
bool MakeDirectories(const std::string& path);
