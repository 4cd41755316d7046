// Files for the state file: bounded reads, atomic replacement, and the per-user folders.
#include "platform/file_system.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int RealOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealSync(int fd) { return ::fsync(fd); }

const FileOps kRealOps = {
    .Open = RealOpen,
    .MakeTemporary = ::mkstemp,
    .Write = ::write,
    .Sync = RealSync,
    .Close = ::close,
    .Rename = ::rename,
    .Unlink = ::unlink,
};

FileOps gOps = kRealOps;

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback
// below the home folder.
std::string BaseDirectory(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  std::string home = HomeDirectory();
  if (home.empty()) return {};
  return home + "/" + fallback;
}

std::string AppDirectory(const char* variable, const char* fallback) {
  std::string base = BaseDirectory(variable, fallback);
  if (base.empty()) return {};
  std::string dir = base + "/kalvex-se";
  if (!MakeDirectories(dir)) return {};
  return dir;
}

}  // namespace

FileOps& CurrentFileOps() { return gOps; }
const FileOps& RealFileOps() { return kRealOps; }

bool MakeDirectories(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) {
    return false;
  }
  return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool ReadFileBytes(const std::string& path, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.resize(limit);
  size_t got = 0;
  bool ok = true;
  while (got < limit) {
    ssize_t n = ::read(fd, out.data() + got, limit - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return ok;
}

bool WriteFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
  const FileOps& ops = gOps;
  std::string temporary = path + ".XXXXXX";
  int fd = ops.MakeTemporary(temporary.data());
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    ssize_t n = ops.Write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && ops.Sync(fd) != 0) ok = false;
  if (ops.Close(fd) != 0) ok = false;
  if (ok && ops.Rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ops.Unlink(temporary.c_str());
  return ok;
}

std::string StateDirectory() { return AppDirectory("XDG_STATE_HOME", ".local/state"); }

std::string ConfigDirectory() { return AppDirectory("XDG_CONFIG_HOME", ".config"); }

std::string CacheDirectory() { return AppDirectory("XDG_CACHE_HOME", ".cache"); }
