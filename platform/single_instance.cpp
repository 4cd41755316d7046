// The single-instance guard on POSIX: flock on a private lock file, and a listener thread
// that accepts knocks on a Unix-domain socket beside it.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

struct InstanceListener {
  int LockFd = -1;
  int SocketFd = -1;
  int StopPipe[2] = {-1, -1};  // written once to end the listener thread
  std::string SocketPath;
  std::function<void()> OnRaise;
  std::thread Listener;
};

namespace {

constexpr const char* kLockName = "kalvex-se.lock";
constexpr const char* kSocketName = "kalvex-se.socket";

bool PrivateFolderOfMine(const char* path) {
  struct stat st {};
  if (path == nullptr || path[0] != '/' || lstat(path, &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A later start knocks once and goes; the byte it sends is not needed.
void Knock(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // The listener may close first; that must not cost this process a SIGPIPE.
    const char knock = 'R';
    [[maybe_unused]] ssize_t ignored = send(fd, &knock, 1, MSG_NOSIGNAL);
  }
  close(fd);
}

void Listen(InstanceListener* l) {
  for (;;) {
    pollfd fds[2] = {{l->SocketFd, POLLIN, 0}, {l->StopPipe[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      const int peer = accept4(l->SocketFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (peer >= 0) {
        close(peer);
        l->OnRaise();
      }
    }
  }
}

bool StartListening(InstanceListener& l, std::string& error) {
  sockaddr_un address;
  if (!SocketAddress(l.SocketPath, address)) {
    error = "the path of the instance socket is too long: " + l.SocketPath;
    return false;
  }
  // We hold the lock, so a socket file left here belongs to a process that is gone.
  unlink(l.SocketPath.c_str());
  l.SocketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (l.SocketFd < 0) {
    error = std::string("no instance socket: ") + std::strerror(errno);
    return false;
  }
  const mode_t before = umask(077);
  const int bound = bind(l.SocketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(before);
  if (bound != 0 || listen(l.SocketFd, 4) != 0 || pipe2(l.StopPipe, O_CLOEXEC) != 0) {
    error = "cannot listen on " + l.SocketPath + ": " + std::strerror(errno);
    return false;
  }
  l.Listener = std::thread(Listen, &l);
  return true;
}

}  // namespace

void InstanceListenerRelease::operator()(InstanceListener* l) const {
  if (l == nullptr) return;
  if (l->Listener.joinable()) {
    const char stop = 'S';
    [[maybe_unused]] ssize_t ignored = write(l->StopPipe[1], &stop, 1);
    l->Listener.join();
  }
  if (l->SocketFd >= 0) {
    close(l->SocketFd);
    unlink(l->SocketPath.c_str());
  }
  for (int fd : l->StopPipe) {
    if (fd >= 0) close(fd);
  }
  if (l->LockFd >= 0) close(l->LockFd);  // releases the lock
  delete l;
}

std::string InstanceFolder(const std::string& fallback) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (PrivateFolderOfMine(runtime)) return runtime;
  return PrivateFolderOfMine(fallback.c_str()) ? fallback : std::string();
}

InstanceClaim ClaimSingleInstance(const std::string& folder, std::function<void()> onRaise, InstanceHandle& handle,
                                  std::string& error) {
  if (folder.empty()) {
    error = "no private folder for the single-instance lock";
    return InstanceClaim::Failed;
  }
  InstanceHandle l(new InstanceListener);
  l->SocketPath = folder + "/" + kSocketName;
  l->OnRaise = std::move(onRaise);
  const std::string lockPath = folder + "/" + kLockName;
  l->LockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (l->LockFd < 0) {
    error = "cannot open " + lockPath + ": " + std::strerror(errno);
    return InstanceClaim::Failed;
  }
  if (flock(l->LockFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      error = "cannot lock " + lockPath + ": " + std::strerror(errno);
      return InstanceClaim::Failed;
    }
    Knock(l->SocketPath);
    return InstanceClaim::Another;
  }
  // Without the socket the lock alone still keeps a second calculator away.
  StartListening(*l, error);
  handle = std::move(l);
  return InstanceClaim::First;
}
