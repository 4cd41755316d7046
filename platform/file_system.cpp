// Files for the state file: strict opening, bounded reads, atomic replacement, setting a
// foreign file aside, the folder lock, and the per-user folders.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealSync(int fd) { return ::fsync(fd); }
int RealLock(int fd, int operation) { return ::flock(fd, operation); }
int RealStat(const char* path, struct stat* st) { return ::stat(path, st); }
int RealLinkStat(const char* path, struct stat* st) { return ::lstat(path, st); }
int RealFileStat(int fd, struct stat* st) { return ::fstat(fd, st); }
int RealMakeFolder(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int RealChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

const FileOps kRealOps = {
    .Open = RealOpen,
    .MakeTemporary = ::mkstemp,
    .Read = ::read,
    .Write = ::write,
    .Sync = RealSync,
    .Close = ::close,
    .Rename = ::rename,
    .Unlink = ::unlink,
    .Lock = RealLock,
    .Stat = RealStat,
    .LinkStat = RealLinkStat,
    .FileStat = RealFileStat,
    .MakeFolder = RealMakeFolder,
    .ChangeMode = RealChangeMode,
    .OpenFolder = ::opendir,
    .ReadFolder = ::readdir,
    .CloseFolder = ::closedir,
    .RemoveFolder = ::rmdir,
};

FileOps gOps = kRealOps;

// The count-down fault of the tests: which call fails, how, and how many were made.
std::atomic<int> gCalls{0};
std::atomic<int> gFailAt{0};
std::atomic<int> gFailError{0};
std::atomic<bool> gFailOn{false};

// Counts a call; true (errno set) when it is one that must fail.
bool Failing() {
  const int call = ++gCalls;
  const int at = gFailAt.load();
  if (at == 0 || call < at || (call > at && !gFailOn.load())) return false;
  errno = gFailError.load();
  return true;
}

// Every call of the layer goes through these, so that a test can fail any of them.
int Open(const char* path, int flags, mode_t mode) { return Failing() ? -1 : gOps.Open(path, flags, mode); }
int MakeTemporary(char* pathTemplate) { return Failing() ? -1 : gOps.MakeTemporary(pathTemplate); }
ssize_t Read(int fd, void* data, size_t size) { return Failing() ? -1 : gOps.Read(fd, data, size); }
ssize_t Write(int fd, const void* data, size_t size) { return Failing() ? -1 : gOps.Write(fd, data, size); }
int Sync(int fd) { return Failing() ? -1 : gOps.Sync(fd); }
int Close(int fd) {
  if (!Failing()) return gOps.Close(fd);
  const int error = errno;
  gOps.Close(fd);
  errno = error;
  return -1;
}
int Rename(const char* from, const char* to) { return Failing() ? -1 : gOps.Rename(from, to); }
int Unlink(const char* path) { return Failing() ? -1 : gOps.Unlink(path); }
int Lock(int fd, int operation) { return Failing() ? -1 : gOps.Lock(fd, operation); }
int Stat(const char* path, struct stat* st) { return Failing() ? -1 : gOps.Stat(path, st); }
int LinkStat(const char* path, struct stat* st) { return Failing() ? -1 : gOps.LinkStat(path, st); }
int FileStat(int fd, struct stat* st) { return Failing() ? -1 : gOps.FileStat(fd, st); }
int MakeFolder(const char* path, mode_t mode) { return Failing() ? -1 : gOps.MakeFolder(path, mode); }
int ChangeMode(int fd, mode_t mode) { return Failing() ? -1 : gOps.ChangeMode(fd, mode); }
DIR* OpenFolder(const char* path) { return Failing() ? nullptr : gOps.OpenFolder(path); }
dirent* ReadFolder(DIR* folder) { return Failing() ? nullptr : gOps.ReadFolder(folder); }
int CloseFolder(DIR* folder) {
  if (!Failing()) return gOps.CloseFolder(folder);
  const int error = errno;
  gOps.CloseFolder(folder);
  errno = error;
  return -1;
}

int RemoveFolder(const char* path) { return Failing() ? -1 : gOps.RemoveFolder(path); }

void Say(std::string* why, const std::string& what) {
  if (why) *why = what + ": " + std::strerror(errno);
}

std::string AppDirectory(const char* variable, const char* fallback) {
  std::string base = BaseDirectory(variable, fallback);
  if (base.empty()) return {};
  std::string dir = base + "/kalvex-se";
  if (!MakeDirectories(dir)) return {};
  return dir;
}

}  // namespace

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

std::string BaseDirectory(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  std::string home = HomeDirectory();
  if (home.empty()) return {};
  return home + "/" + fallback;
}

FileOps& CurrentFileOps() { return gOps; }
const FileOps& RealFileOps() { return kRealOps; }

void FailFileCall(int n, int error, bool fromThenOn) {
  gFailAt = 0;
  gCalls = 0;
  gFailError = error;
  gFailOn = fromThenOn;
  gFailAt = n;
}

int FileCallsMade() { return gCalls.load(); }

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (Stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  return MakeFolder(path.c_str(), 0700) == 0 || errno == EEXIST;
}

PathKind KindOf(const std::string& path, uint64_t* size) {
  struct stat st;
  if (Stat(path.c_str(), &st) != 0) {
    // A dangling link or a path through something that is no folder is still something.
    struct stat link;
    return LinkStat(path.c_str(), &link) == 0 ? PathKind::Other : PathKind::Missing;
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return S_ISREG(st.st_mode) ? PathKind::Regular : PathKind::Other;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat st;
  return LinkStat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

ReadResult ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& out, std::string* why) {
  out.clear();
  // Non-blocking, so a FIFO or a device at the path cannot hold start-up; fstat then says
  // what was opened before a byte is read.
  int fd = Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    const int error = errno;
    Say(why, "cannot open it");
    // A dangling link is not nothing: it says where the user meant the file to be.
    if (KindOf(path) == PathKind::Other) return ReadResult::NotAFile;
    return error == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
  }
  struct stat st;
  if (FileStat(fd, &st) != 0) {
    Say(why, "cannot tell what it is");
    Close(fd);
    return ReadResult::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = "it is not a regular file";
    Close(fd);
    return ReadResult::NotAFile;
  }
  // The buffer starts at the file's size (and one byte more, to see it has grown) rather
  // than at the limit: a limit of megabytes would otherwise be cleared for a file of a few
  // hundred bytes at every start.
  const size_t sized = static_cast<size_t>(std::max<off_t>(st.st_size, 0)) + 1;
  out.resize(std::min(limit, std::max<size_t>(sized, 4096)));
  size_t got = 0;
  ReadResult result = ReadResult::Read;
  while (got < limit) {
    if (got == out.size()) out.resize(std::min(limit, out.size() * 2));
    ssize_t n = Read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Say(why, "cannot read it");
      result = ReadResult::Unreadable;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  Close(fd);
  out.resize(got);
  if (result != ReadResult::Read) out.clear();
  return result;
}

namespace {

// The process's umask, read without changing it (umask() would have to set it to read it,
// racing any thread creating a file meanwhile); 022 where /proc does not say.
mode_t CurrentUmask() {
  mode_t mask = 022;
  std::vector<uint8_t> bytes;
  if (ReadFileBytes("/proc/self/status", 4096, bytes) == ReadResult::Read) {
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("Umask:");
    unsigned value = 0;
    if (at != std::string::npos && std::sscanf(text.c_str() + at, "Umask: %o", &value) == 1) {
      mask = static_cast<mode_t>(value & 0777);
    }
  }
  return mask;
}

// The mode an exported file gets: that of the regular file it replaces, else the usual.
mode_t UsualMode(const std::string& path) {
  struct stat existing;
  if (Stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

}  // namespace

std::string TemporaryPrefix(const std::string& baseName) {
  if (baseName.size() <= kTemporaryNameLength) return baseName + ".";
  // Cut before a UTF-8 continuation byte would leave half a character in the name.
  size_t cut = kTemporaryNameLength;
  while (cut > 0 && (static_cast<unsigned char>(baseName[cut]) & 0xC0) == 0x80) --cut;
  return baseName.substr(0, cut) + ".";
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size, std::string* why,
                         FileAccess access) {
  // Beside the file, so that the rename stays within its file system, and named after it
  // but no longer than a short name: the chosen name may be as long as a name can be.
  const size_t slash = path.rfind('/');
  const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  std::string temporary = path.substr(0, nameAt) + TemporaryPrefix(path.substr(nameAt)) + "XXXXXX";
  int fd = MakeTemporary(temporary.data());
  if (fd < 0) {
    Say(why, "cannot create a file in its folder");
    return false;
  }
  // Set before a byte is written, so the file is never readable by fewer or more people
  // than it will be. A refusal (a file system without modes) leaves the private mode.
  if (access == FileAccess::AsUsual) (void)ChangeMode(fd, UsualMode(path));
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    ssize_t n = Write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      Say(why, "cannot write");
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && Sync(fd) != 0) {
    Say(why, "cannot flush it to the disk");
    ok = false;
  }
  if (Close(fd) != 0 && ok) {
    Say(why, "cannot close it");
    ok = false;
  }
  if (ok && Rename(temporary.c_str(), path.c_str()) != 0) {
    Say(why, "cannot put it in place");
    ok = false;
  }
  if (!ok) Unlink(temporary.c_str());
  return ok;
}

std::string SetAside(const std::string& path, std::string* why) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".kept-" + stamp;
  for (int n = 0; n < 100; ++n) {
    const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (KindOf(target) != PathKind::Missing) continue;
    if (Rename(path.c_str(), target.c_str()) == 0) return target;
    Say(why, "cannot move it aside");
    return {};
  }
  if (why) *why = "too many files kept aside already";
  return {};
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = OpenFolder(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ReadFolder(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  CloseFolder(dir);
  return names;
}

bool IsRealFolder(const std::string& path) {
  struct stat st;
  return LinkStat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long ModifiedSeconds(const std::string& path) {
  struct stat st;
  if (LinkStat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_mtime);
}

bool MovePath(const std::string& from, const std::string& to, std::string* why) {
  if (KindOf(to) != PathKind::Missing) {
    if (why) *why = "something is in the way at " + to;
    return false;
  }
  if (Rename(from.c_str(), to.c_str()) == 0) return true;
  Say(why, "cannot move it");
  return false;
}

bool RemoveFolderOfFiles(const std::string& folder, std::string* why) {
  for (const std::string& name : FolderEntries(folder)) {
    const std::string path = folder + "/" + name;
    struct stat st;
    if (LinkStat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) Unlink(path.c_str());
  }
  if (RemoveFolder(folder.c_str()) == 0) return true;
  Say(why, "cannot remove it");
  return false;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& baseName) {
  const std::string prefix = TemporaryPrefix(baseName);
  for (const std::string& name : FolderEntries(folder)) {
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + "/" + name;
    struct stat st;
    if (LinkStat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid()) {
      Unlink(path.c_str());
    }
  }
}

int LockFolder(const std::string& folder, bool* held, std::string* why) {
  if (held) *held = false;
  int fd = Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    Say(why, "cannot open the folder " + folder);
    return -1;
  }
  if (Lock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK && held) *held = true;
    Say(why, "cannot lock the folder " + folder);
    const int error = errno;
    Close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

void UnlockFolder(int fd) {
  if (fd >= 0) Close(fd);  // closing the last descriptor lets the lock go
}

std::string StateDirectory() { return AppDirectory("XDG_STATE_HOME", ".local/state"); }

std::string ConfigDirectory() { return AppDirectory("XDG_CONFIG_HOME", ".config"); }

std::string CacheDirectory() { return AppDirectory("XDG_CACHE_HOME", ".cache"); }

std::string UserDirectoryFrom(std::string_view text, std::string_view name, const std::string& home) {
  std::string found;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(name) || line.substr(name.size()).rfind("=\"", 0) != 0) continue;
    line.remove_prefix(name.size() + 2);
    const size_t close = line.find('"');
    if (close == std::string_view::npos) continue;
    const std::string_view value = line.substr(0, close);
    // Escapes and other variables are beyond this simple form: such a line is passed over.
    if (value.find('\\') != std::string_view::npos) continue;
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      if (!home.empty()) found = home + std::string(value.substr(5));
    } else if (value.starts_with("/")) {
      found = std::string(value);
    }
    // The last line for a name is the one that counts, as when the file is read by a shell.
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

namespace {
bool IsFolder(const std::string& path) {
  struct stat st;
  return Stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string DocumentsDirectory() {
  const std::string home = HomeDirectory();
  if (home.empty()) return {};
  const std::string config = BaseDirectory("XDG_CONFIG_HOME", ".config");
  std::vector<uint8_t> bytes;
  if (!config.empty() && ReadFileBytes(config + "/user-dirs.dirs", 64 * 1024, bytes) == ReadResult::Read) {
    const std::string text(bytes.begin(), bytes.end());
    const std::string named = UserDirectoryFrom(text, "XDG_DOCUMENTS_DIR", home);
    if (!named.empty() && IsFolder(named)) return named;
  }
  if (IsFolder(home + "/Documents")) return home + "/Documents";
  return home;
}
