// Figures measured on whole programs rather than functions: the start-up time of the
// window, the time of a kalvex-keys call, and the peak memory of both programs.
#pragma once

#include <string>
#include <vector>

struct ProcessFigure {
  std::string Figure;    // what was measured
  double Value = 0;      // milliseconds or megabytes
  std::string Unit;      // "ms" or "MB"
  double Goal = 0;       // the value must stay below this
  std::string Note;      // why it could not be measured, when it could not
};

// Runs build/kalvex-keys over a long key sequence and for one payment (101 times), and
// build/kalvex under a private Xvfb
// with --report-startup; each figure notes why it is missing when a program is not there.
std::vector<ProcessFigure> MeasureProcesses(const std::string& binaryDir);
