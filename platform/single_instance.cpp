// The single-instance guard on POSIX: flock on the state folder itself, and a listener
// thread that answers knocks on a Unix-domain socket.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/file_system.h"

struct InstanceListener {
  int LockFd = -1;
  int SocketFd = -1;
  int StopPipe[2] = {-1, -1};  // written once to end the listener thread
  std::string SocketPath;
  std::function<void()> OnRaise;
  std::thread Listener;
};

namespace {

constexpr const char* kSocketName = "kalvex-se.socket";
constexpr int kKnockPatienceMs = 1000;  // a calculator that does not answer by then is stopped

// A folder for the socket: ours, and nobody else may create or replace files in it.
bool FolderOfMine(const char* path) {
  struct stat st {};
  if (path == nullptr || path[0] != '/' || lstat(path, &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 022) == 0;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

enum class Knocked { Answered, Silent, NobodyThere };

// A later start knocks and waits at most a second for the answer.
Knocked Knock(const std::string& path) {
  sockaddr_un address;
  if (path.empty() || !SocketAddress(path, address)) return Knocked::NobodyThere;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Knocked::NobodyThere;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kKnockPatienceMs);
  Knocked result = Knocked::Silent;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == ECONNREFUSED || errno == ENOENT || errno == ENOTSOCK) {
      result = Knocked::NobodyThere;
    } else if (errno == EINPROGRESS || errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, RemainingMs(deadline)) <= 0 || (p.revents & POLLOUT) == 0) {
        close(fd);
        return Knocked::Silent;  // its queue is full: it is there, but not taking knocks
      }
    } else {
      result = Knocked::NobodyThere;
    }
    if (result == Knocked::NobodyThere) {
      close(fd);
      return result;
    }
  }
  // The listener may close first; that must not cost this process a SIGPIPE.
  const char knock = 'R';
  if (send(fd, &knock, 1, MSG_NOSIGNAL) == 1) {
    pollfd p{fd, POLLIN, 0};
    char answer = 0;
    if (poll(&p, 1, RemainingMs(deadline)) > 0 && recv(fd, &answer, 1, 0) == 1 && answer == 'A') {
      result = Knocked::Answered;
    }
  }
  close(fd);
  return result;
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
        l->OnRaise();
        const char answer = 'A';
        [[maybe_unused]] ssize_t ignored = send(peer, &answer, 1, MSG_NOSIGNAL);
        close(peer);
      }
    }
  }
}

bool StartListening(InstanceListener& l, std::string* why) {
  sockaddr_un address;
  if (!SocketAddress(l.SocketPath, address)) {
    if (why) *why = "the path of the instance socket is too long: " + l.SocketPath;
    return false;
  }
  // We hold the lock, so a socket file left here belongs to a process that is gone.
  unlink(l.SocketPath.c_str());
  l.SocketFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (l.SocketFd < 0) {
    if (why) *why = std::string("no instance socket: ") + std::strerror(errno);
    return false;
  }
  const mode_t before = umask(077);
  const int bound = bind(l.SocketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  umask(before);
  if (bound != 0 || listen(l.SocketFd, 16) != 0 || pipe2(l.StopPipe, O_CLOEXEC) != 0) {
    if (why) *why = "cannot listen on " + l.SocketPath + ": " + std::strerror(errno);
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
  UnlockFolder(l->LockFd);
  delete l;
}

std::string InstanceFolder(const std::string& fallback) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (FolderOfMine(runtime)) return runtime;
  return FolderOfMine(fallback.c_str()) ? fallback : std::string();
}

InstanceClaim ClaimSingleInstance(const std::string& stateFolder, const std::string& socketFolder,
                                  std::function<void()> onRaise, InstanceHandle& handle, std::string* why) {
  InstanceHandle l(new InstanceListener);
  l->SocketPath = socketFolder.empty() ? std::string() : socketFolder + "/" + kSocketName;
  l->OnRaise = std::move(onRaise);
  if (!stateFolder.empty()) {
    bool held = false;
    l->LockFd = LockFolder(stateFolder, &held, why);
    if (l->LockFd < 0 && held) {
      if (why) why->clear();
      return Knock(l->SocketPath) == Knocked::NobodyThere ? InstanceClaim::InUse : InstanceClaim::Another;
    }
    if (l->LockFd < 0) {
      // Nothing keeps a second calculator from saving over this one's state: another one
      // answering here gives way to it; else this one runs without ever saving.
      if (Knock(l->SocketPath) != Knocked::NobodyThere) {
        if (why) why->clear();
        return InstanceClaim::Another;
      }
      // The lock's reason is the one the user needs, not the socket's.
      if (!l->SocketPath.empty()) StartListening(*l, nullptr);
      handle = std::move(l);
      return InstanceClaim::Unlocked;
    }
  }
  if (l->SocketPath.empty()) {
    if (why && why->empty()) *why = "no folder for the instance socket: a second start cannot bring this one forward";
  } else {
    // Without the socket the lock alone still keeps a second calculator from saving.
    StartListening(*l, why);
  }
  handle = std::move(l);
  return InstanceClaim::First;
}
