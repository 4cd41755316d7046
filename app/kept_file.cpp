// One life cycle for the files beside the state.
#include "app/kept_file.h"

#include <cstdio>
#include <vector>

#include "platform/file_system.h"

KeptStart OpenKeptFile(KeptFile& k, const std::string& folder, const std::string& fileName, size_t limit, bool owner,
                       const KeptDecoder& decode) {
  KeptStart start;
  k.Owner = owner && !folder.empty();
  k.Path = folder.empty() ? std::string() : folder + "/" + fileName;
  k.Saved.clear();
  k.SavedKnown = false;
  k.Problem.clear();
  if (k.Path.empty()) return start;
  // A link is somebody's file elsewhere (a document, a dotfiles folder): reading it as ours
  // would take in what it holds, and saving over it would replace it. It is left alone.
  if (IsSymbolicLink(k.Path)) {
    start.What = KeptOutcome::Link;
    start.Reason = "it is a symbolic link, which is never followed";
    k.Owner = false;
    return start;
  }
  if (k.Owner) RemoveStaleTemporaries(folder, fileName);
  std::vector<uint8_t> read;
  switch (ReadFileBytes(k.Path, limit + 1, read, &start.Reason)) {
    case ReadResult::Missing:
      start.What = KeptOutcome::Missing;
      start.Reason.clear();
      // Nothing there: the first save writes what the calculator holds then.
      return start;
    case ReadResult::Read: {
      // The decoder sees even what is too long (the state file takes in what a raw read
      // would), and refuses it.
      const std::string bytes(read.begin(), read.end());
      if (decode(bytes, &start.Reason) && bytes.size() <= limit) {
        start.What = KeptOutcome::Read;
        start.Reason.clear();
        k.Saved = bytes;
        k.SavedKnown = true;
        return start;
      }
      if (bytes.size() > limit) start.Reason = "it is longer than " + std::to_string(limit) + " bytes";
      break;
    }
    case ReadResult::NotAFile:
    case ReadResult::Unreadable:
      break;
  }
  if (!k.Owner) {
    start.What = KeptOutcome::NotRead;
    return start;
  }
  std::string why;
  start.KeptAs = SetAside(k.Path, &why);
  if (start.KeptAs.empty()) {
    // What cannot be moved is not ours to overwrite.
    start.What = KeptOutcome::LeftInPlace;
    start.Reason += "; " + why;
    k.Owner = false;
    return start;
  }
  start.What = KeptOutcome::KeptAside;
  return start;
}

bool KeptFileChanged(const KeptFile& k, const std::string& bytes) {
  return k.Owner && !k.Path.empty() && (!k.SavedKnown || bytes != k.Saved || !k.Problem.empty());
}

bool SaveKeptFile(KeptFile& k, const std::string& bytes) {
  if (!k.Owner || k.Path.empty()) return true;
  if (k.SavedKnown && bytes == k.Saved && k.Problem.empty()) return true;
  std::string why;
  if (WriteFileAtomically(k.Path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why)) {
    if (!k.Problem.empty()) std::fprintf(stderr, "kalvex: %s is saved again\n", k.Path.c_str());
    k.Problem.clear();
    k.Saved = bytes;
    k.SavedKnown = true;
    return true;
  }
  if (why != k.Problem) std::fprintf(stderr, "kalvex: cannot save %s %s: %s\n", k.Name.c_str(), k.Path.c_str(), why.c_str());
  k.Problem = why;
  return false;
}

void SaveKeptFileNow(const KeptFile& k, const std::string& bytes) {
  if (!k.Owner || k.Path.empty()) return;
  WriteFileAtomically(k.Path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string KeptStartText(const KeptFile& k, const KeptStart& start) {
  switch (start.What) {
    case KeptOutcome::Read:
    case KeptOutcome::Missing:
      return {};
    case KeptOutcome::KeptAside:
      return k.Name + " could not be used (" + start.Reason + "); it was kept as " + start.KeptAs;
    case KeptOutcome::LeftInPlace:
      return k.Name + " could not be used (" + start.Reason + "); it is left as it is and not saved this time";
    case KeptOutcome::Link:
      return k.Name + " is a symbolic link, which is never followed: it is left as it is and not saved this time";
    case KeptOutcome::NotRead:
      return k.Name + " could not be read (" + start.Reason + ")";
  }
  return {};
}
