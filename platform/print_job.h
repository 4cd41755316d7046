// Printing through the desktop's print system: a PDF handed to CUPS's lp on its standard
// input. lp is started with an argument vector (never a shell), found on PATH.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PrintOutcome {
  bool Sent = false;
  // What the user is told: lp's answer ("request id is ..."), or why nothing was printed.
  std::string Message;
};

// Sends the PDF as a job titled `title` to the default printer; waits for lp to take it
// (at most `timeoutMs`, then lp is stopped).
PrintOutcome PrintPdf(const std::vector<uint8_t>& pdf, const std::string& title, int timeoutMs = 30000);
