// Files for the state file: bounded reads, atomic replacement, and the per-user state
// folder. The primitive calls go through a table so tests can make them fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The primitive operations used by WriteFileAtomically, POSIX-shaped. A test may replace
// any of them (for example a Write that fails the third time) and restore them after.
struct FileOps {
  int (*Open)(const char* path, int flags, mode_t mode);
  int (*MakeTemporary)(char* pathTemplate);  // mkstemp-like: fills in XXXXXX, opens 0600
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Sync)(int fd);
  int (*Close)(int fd);
  int (*Rename)(const char* from, const char* to);
  int (*Unlink)(const char* path);
};
FileOps& CurrentFileOps();
const FileOps& RealFileOps();

// Reads at most limit bytes from the start of path. False when it cannot be opened or read;
// a file shorter than limit gives its bytes and true.
bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// Replaces path with data so that a reader sees either the old file whole or the new one
// whole: a temporary file in the same folder is written, synced and renamed over it.
bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size);

// The folder for the application's state: $XDG_STATE_HOME/kalvex-se (an empty or relative
// value is ignored), else ~/.local/state/kalvex-se; created with mode 0700. Empty on failure.
std::string StateDirectory();
// The same for configuration ($XDG_CONFIG_HOME/kalvex-se, else ~/.config/kalvex-se).
std::string ConfigDirectory();
// The same for caches ($XDG_CACHE_HOME/kalvex-se, else ~/.cache/kalvex-se): files that can
// be made again and may be deleted at any time.
std::string CacheDirectory();
// Creates a folder and its parents (mode 0700 for the new ones); true if it exists after.
bool MakeDirectories(const std::string& path);
