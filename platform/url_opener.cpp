// Opening a page with xdg-open and watching its exit status.
#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

void OpenUrlWatched(const std::string& url, std::function<void()> failed) {
  const std::string opener = "xdg-open";
  char* args[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, args, environ) != 0) {
    failed();
    return;
  }
  // The opener may stay until the browser it started closes: it is waited for aside.
  std::thread([pid, failed = std::move(failed)] {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failed();
  }).detach();
}
