// build/kalvex: reads the command line, starts the calculator window and runs it until
// the window is closed.
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/startup_timing.h"

namespace {

// Static: the calculator lives for the whole run, as the window's handlers expect.
Application TheApplication;

}  // namespace

int main(int argc, char** argv) {
  TheApplication.StartedAt = SteadyMicroseconds();
  TheApplication.CpuBeforeMain = ProcessCpuMicroseconds();
  const std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions options;
  std::string error;
  switch (ParseAppCommandLine(args, options, &error)) {
    case StartAction::ShowUsage:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case StartAction::ShowVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case StartAction::BadArgument:
      std::fprintf(stderr, "kalvex: %s\n", error.c_str());
      return 2;
    case StartAction::BadScreen:
      // Started from a desktop menu nobody reads standard error, so a box says it too.
      ReportFailure(kWindowTitle, error);
      return 2;
    case StartAction::Run:
      break;
  }

  Application& app = TheApplication;
  int code = InitInstance(app, options);
  if (code == 0) {
    code = CreateMainWindow(app) ? RunEventLoop(app) : 16;
    if (code == 16) std::fprintf(stderr, "kalvex: the calculator window could not be created\n");
  }
  ShutDown(app);
  return code;
}
