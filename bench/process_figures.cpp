// Figures measured on whole programs rather than functions: the start-up time of the
// window and the peak memory of both programs, each in a child process of its own.
#include "bench/process_figures.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Finished {
  bool Ran = false;
  int Status = -1;
  long PeakKilobytes = 0;
  // The peak is the program's own (its VmHWM, read as it exits). Without ptrace only the
  // kernel's maxrss is had, and that counts the memory of this process too: a child that
  // shares our memory until it runs the program (posix_spawn's vfork) starts its maxrss at
  // our resident size, which after the benchmarks is several times the program's.
  bool PeakIsOwn = false;
  std::string Output;
};

// VmHWM of a process, in kilobytes; 0 where it cannot be read.
long HighWaterKilobytes(pid_t pid) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) return 0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes;
}

// Starts a program with an argument vector (no shell), optionally with extra variables,
// and waits for it, keeping its standard output and, with `peak`, its own peak resident
// memory: the child is held at its exit (ptrace's exit stop), while its memory is still
// there to be read.
Finished Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment, bool peak = false) {
  Finished result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  for (const std::string& e : extraEnvironment) environment.push_back(e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  // posix_spawn returns once the child runs the program, so what is traced is the program.
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return result;
  }
  // Where ptrace is refused there is no exit stop, and the peak stays wait4's.
  if (peak) ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACEEXIT);
  // The output is read while the child is waited for: held at its exit it still has the
  // pipe open, so reading to the end first would wait for ever.
  rusage usage{};
  bool reaped = false;
  bool open = true;
  while (!reaped) {
    pollfd readable{pipeFds[0], POLLIN, 0};
    if (open && poll(&readable, 1, 10) > 0) {
      char buffer[4096];
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) result.Output.append(buffer, static_cast<size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) open = false;
    } else if (!open) {
      usleep(1000);
    }
    int status = 0;
    const pid_t got = wait4(pid, &status, WNOHANG | __WALL, &usage);
    if (got < 0 && errno != EINTR) break;
    if (got != pid) continue;
    if (WIFSTOPPED(status)) {
      if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
        result.PeakKilobytes = HighWaterKilobytes(pid);
        result.PeakIsOwn = result.PeakKilobytes > 0;
      }
      // Any other stop (a signal for the child) is handed on as it came.
      const int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
      ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
      continue;
    }
    reaped = true;
    result.Ran = true;
    result.Status = status;
    if (!result.PeakIsOwn) result.PeakKilobytes = usage.ru_maxrss;
  }
  // What the program wrote last, after it was reaped.
  char buffer[4096];
  for (ssize_t n; open && (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.Output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  return result;
}

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

std::string FindXvfb() {
  for (const char* path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
    if (Executable(path)) return path;
  }
  return {};
}

}  // namespace

std::vector<ProcessFigure> MeasureProcesses(const std::string& binaryDir) {
  std::vector<ProcessFigure> figures;

  ProcessFigure keys{.Figure = "peak memory, kalvex-keys, 20000 keys", .Unit = "MB", .Goal = 40, .Note = {}};
  const std::string driver = binaryDir + "/kalvex-keys";
  if (Executable(driver)) {
    std::vector<std::string> argv{driver};
    const char* pattern[] = {"1234.5", "+", "SHIFT", "RM", "6", "*", "7", "SHIFT", "M+", "=", "SHIFT", "RCL", "3",
                             "RCL", "3", "S+", "CFJ", "CLR"};
    while (argv.size() < 20000) {
      for (const char* k : pattern) argv.emplace_back(k);
    }
    Finished run = Run(argv, {}, true);
    if (run.Ran && WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0) {
      keys.Value = run.PeakKilobytes / 1024.0;
      if (!run.PeakIsOwn) keys.Note = "no ptrace here: counts this bench's memory too";
    } else {
      keys.Note = "kalvex-keys failed";
    }
  } else {
    keys.Note = "kalvex-keys not built";
  }
  figures.push_back(keys);

  // One call that only computes, as a script makes it: the median of 101, beside the same
  // for a program that does nothing, the floor any process start sets on this machine.
  ProcessFigure call{.Figure = "kalvex-keys, one call that only computes", .Unit = "ms", .Goal = 3, .Note = {}};
  if (Executable(driver)) {
    auto median = [](const std::vector<std::string>& argv) {
      std::vector<double> times;
      for (int i = 0; i < 101; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Finished run = Run(argv, {});
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!run.Ran || !WIFEXITED(run.Status) || WEXITSTATUS(run.Status) != 0) return -1.0;
        times.push_back(ms);
      }
      std::sort(times.begin(), times.end());
      return times[times.size() / 2];
    };
    const double ms = median({driver, "360", "N", "6.5", "I/YR", "200000", "PV", "0", "FV", "PMT"});
    const double floor = Executable("/bin/true") ? median({"/bin/true"}) : -1;
    if (ms < 0) {
      call.Note = "kalvex-keys failed";
    } else {
      call.Value = ms;
      char figure[128];
      std::snprintf(figure, sizeof figure, "kalvex-keys, one call that only computes (/bin/true: %.1f ms)", floor);
      call.Figure = figure;
    }
  } else {
    call.Note = "kalvex-keys not built";
  }
  figures.push_back(call);

  ProcessFigure startup{.Figure = "start-up of kalvex to the first frame (median of 3)", .Unit = "ms", .Goal = 100, .Note = {}};
  ProcessFigure idle{.Figure = "peak memory, kalvex at idle", .Unit = "MB", .Goal = 40, .Note = {}};
  const std::string app = binaryDir + "/kalvex";
  const std::string xvfb = FindXvfb();
  if (!Executable(app) || xvfb.empty()) {
    startup.Note = idle.Note = Executable(app) ? "Xvfb not installed" : "kalvex not built";
  } else {
    // A private display and private folders: the measurement touches nothing of the user's.
    char folder[] = "/tmp/kalvex-bench-XXXXXX";
    const bool made = mkdtemp(folder) != nullptr;
    int display = 0;
    pid_t server = -1;
    for (int d = 87; made && d < 99 && server < 0; ++d) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(d);
      if (access(socket.c_str(), F_OK) == 0) continue;
      std::vector<std::string> argv{xvfb, ":" + std::to_string(d), "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      if (posix_spawn(&server, args[0], &actions, nullptr, args.data(), environ) != 0) server = -1;
      posix_spawn_file_actions_destroy(&actions);
      for (int wait = 0; server > 0 && wait < 200 && access(socket.c_str(), F_OK) != 0; ++wait) usleep(20000);
      display = d;
    }
    if (server > 0) {
      const std::string home = folder;
      mkdir((home + "/run").c_str(), 0700);
      // The median of three starts: the first after the display server came up pays for
      // caches the others find warm.
      std::vector<double> times;
      long peak = 0;
      for (int attempt = 0; attempt < 3; ++attempt) {
        Finished run = Run({app, "--report-startup"},
                           {"DISPLAY=:" + std::to_string(display), "HOME=" + home, "XDG_STATE_HOME=" + home + "/state",
                            "XDG_CONFIG_HOME=" + home + "/config", "XDG_RUNTIME_DIR=" + home + "/run"},
                           true);
        double ms = 0;
        if (run.Ran && std::sscanf(run.Output.c_str(), "startup: %lf", &ms) == 1) {
          times.push_back(ms);
          peak = std::max(peak, run.PeakKilobytes);
          if (!run.PeakIsOwn) idle.Note = "no ptrace here: counts this bench's memory too";
        }
      }
      if (times.size() == 3) {
        std::sort(times.begin(), times.end());
        startup.Value = times[1];
        idle.Value = peak / 1024.0;
      } else {
        startup.Note = idle.Note = "kalvex did not report its start-up";
      }
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    } else {
      startup.Note = idle.Note = "no Xvfb display could be started";
    }
    if (made) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
  figures.push_back(startup);
  figures.push_back(idle);
  return figures;
}
