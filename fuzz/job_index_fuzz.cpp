// Any bytes as the jobs index beside the state file: no sanitizer report, and an index taken
// is one the program could have written: every name text of 1 to 1,000 characters, unique,
// every folder one the program names, the job in use listed; written back it reads as the
// same jobs and writes as the same text. A text refused changes nothing and says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "app/jobs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const JobIndex before{.Jobs = {{.Name = "untouched", .Folder = {}}}, .Current = {}};
  JobIndex index = before;
  std::string why;
  if (!DecodeJobIndex(text, index, &why)) {
    if (!(index == before) || why.empty()) std::abort();
    return 0;
  }
  std::set<std::string> names;
  std::set<std::string> folders;
  bool current = false;
  for (const JobEntry& job : index.Jobs) {
    if (!names.insert(job.Name).second || !folders.insert(job.Folder).second) std::abort();
    if (!job.Folder.empty() && !IsJobFolderName(job.Folder)) std::abort();
    if (job.Name.empty() || job.Name.size() > 4 * kJobNameLimit) std::abort();
    current = current || job.Folder == index.Current;
  }
  if (!current || folders.count("") != 1 || index.Jobs.size() > kJobLimit) std::abort();
  const std::string written = EncodeJobIndex(index);
  JobIndex again;
  if (!DecodeJobIndex(written, again, &why) || !(again == index)) std::abort();
  if (EncodeJobIndex(again) != written) std::abort();
  return 0;
}
