// Printing with CUPS's lp: the PDF through a pipe, lp's answer read back.
#include "platform/print_job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// The program `name` on PATH, or empty.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t at = 0;
  while (at <= folders.size()) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > at ? folders.substr(at, end - at) : ".";
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

std::string FirstLine(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_first_of("\r\n", start) - start);
}

// Writing into a pipe whose reader left raises SIGPIPE; while lp runs this thread holds it
// back, and a pending one is taken before it is let through again.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeHeld() {
    const timespec none{0, 0};
    while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t before_;
};

// Starts lp with its standard input and output on pipes; -1 when it could not start.
pid_t StartLp(const std::string& lp, const std::string& title, int& input, int& output) {
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return -1;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  // lp gets the signals as a program started from a shell would.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string jobTitle = title.empty() ? std::string("Kalvex SE") : title;
  char* args[] = {const_cast<char*>("lp"), const_cast<char*>("-t"), jobTitle.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, lp.c_str(), &actions, &attributes, args, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return -1;
  }
  input = in[1];
  output = out[0];
  return pid;
}

// What passed between us and lp: the bytes of the PDF it took, what it said, and whether
// the deadline came first.
struct Exchange {
  size_t Written = 0;
  std::string Answer;
  bool Late = false;
};

// The PDF goes in and lp's answer comes out at the same time, so neither pipe fills up;
// both ends are closed on return.
Exchange TalkToLp(int input, int output, const std::vector<uint8_t>& pdf, int timeoutMs) {
  Exchange x;
  fcntl(input, F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (output >= 0) {
    pollfd fds[2] = {{output, POLLIN, 0}, {input, POLLOUT, 0}};
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) {
      x.Late = true;
      break;
    }
    if (poll(fds, input >= 0 ? 2 : 1, left) < 0 && errno != EINTR) break;
    if (input >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(input, pdf.data() + x.Written, pdf.size() - x.Written);
      if (n > 0) x.Written += static_cast<size_t>(n);
      if (x.Written == pdf.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(input);
        input = -1;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buffer[1024];
      const ssize_t n = read(output, buffer, sizeof buffer);
      if (n > 0 && x.Answer.size() < 65536) x.Answer.append(buffer, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        close(output);
        output = -1;
      }
    }
  }
  if (input >= 0) close(input);
  if (output >= 0) close(output);
  return x;
}

}  // namespace

PrintOutcome PrintPdf(const std::vector<uint8_t>& pdf, const std::string& title, int timeoutMs) {
  const std::string lp = OnPath("lp");
  if (lp.empty()) return {false, "not printed: there is no print system here (CUPS's lp is not installed)"};
  SigpipeHeld held;
  int input = -1;
  int output = -1;
  const pid_t pid = StartLp(lp, title, input, output);
  if (pid < 0) return {false, "not printed: lp could not be started: " + std::string(std::strerror(errno))};
  const Exchange x = TalkToLp(input, output, pdf, timeoutMs);
  if (x.Late) kill(pid, SIGTERM);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (x.Late) {
    const std::string limit =
        timeoutMs >= 1000 ? std::to_string(timeoutMs / 1000) + " seconds" : std::to_string(timeoutMs) + " ms";
    return {false, "not printed: lp did not answer within " + limit};
  }
  const std::string said = FirstLine(x.Answer);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && x.Written == pdf.size()) {
    return {true, said.empty() ? std::string("sent to the printer") : "sent to the printer: " + said};
  }
  if (x.Answer.find("No default destination") != std::string::npos ||
      x.Answer.find("no default destination") != std::string::npos) {
    return {false, "not printed: no printer is set up (" + said + ")"};
  }
  return {false, "not printed: " + (said.empty() ? std::string("lp failed") : said)};
}

PrintSender::~PrintSender() { Wait(); }

bool PrintSender::Send(std::vector<uint8_t> pdf, std::string title, std::function<void()> done, int timeoutMs) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (busy_) return false;
    busy_ = true;
  }
  // The last job's thread has finished (it was not busy), so this join does not wait.
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([this, pdf = std::move(pdf), title = std::move(title), done = std::move(done), timeoutMs] {
    PrintOutcome outcome = PrintPdf(pdf, title, timeoutMs);
    {
      std::lock_guard<std::mutex> hold(lock_);
      outcomes_.push_back(std::move(outcome));
      busy_ = false;
    }
    if (done) done();
  });
  return true;
}

bool PrintSender::Busy() const {
  std::lock_guard<std::mutex> hold(lock_);
  return busy_;
}

std::optional<PrintOutcome> PrintSender::TakeOutcome() {
  std::lock_guard<std::mutex> hold(lock_);
  if (outcomes_.empty()) return std::nullopt;
  std::optional<PrintOutcome> taken = std::move(outcomes_.front());
  outcomes_.pop_front();
  return taken;
}

void PrintSender::Wait() {
  if (thread_.joinable()) thread_.join();
}
