// Printing through the desktop's print system: a PDF handed to CUPS's lp on its standard
// input. lp is started with an argument vector (never a shell), found on PATH.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct PrintOutcome {
  bool Sent = false;
  // What the user is told: lp's answer ("request id is ..."), or why nothing was printed.
  std::string Message;
};

// Sends the PDF as a job titled `title` to the default printer; waits for lp to take it
// (at most `timeoutMs`, then lp is stopped).
PrintOutcome PrintPdf(const std::vector<uint8_t>& pdf, const std::string& title, int timeoutMs = 30000);

// Printing beside the window: one job at a time, sent on a thread of its own, so that a
// print system slow to answer (up to PrintPdf's deadline) never holds up the keys.
class PrintSender {
 public:
  PrintSender() = default;
  ~PrintSender();  // waits for a job still on its way: what the user printed is not dropped
  PrintSender(const PrintSender&) = delete;
  PrintSender& operator=(const PrintSender&) = delete;

  // Starts sending; false (and nothing sent) while the last job is still on its way.
  // `done` is called on the sender's thread once the outcome can be taken.
  bool Send(std::vector<uint8_t> pdf, std::string title, std::function<void()> done, int timeoutMs = 30000);
  bool Busy() const;
  // The oldest finished job's outcome not yet taken (each is taken once, in the order the
  // jobs were sent, one for each `done`); empty while none is waiting.
  std::optional<PrintOutcome> TakeOutcome();
  // Waits for the job on its way, if any.
  void Wait();

 private:
  mutable std::mutex lock_;
  bool busy_ = false;
  std::deque<PrintOutcome> outcomes_;
  std::thread thread_;
};
