// Which font file stands for a family name. fontconfig answers, but starting it means
// reading its whole configuration, which cost more than anything else the calculator did
// before its first frame; so its answers are remembered in a small cache file and
// fontconfig is loaded (at run time, not linked) only when that file is missing or stale.
#pragma once

#include <string>

struct FaceFile {
  std::string File;    // the font file; empty when the best match is another family
  std::string Family;  // the family fontconfig named for it
};

// The regular upright face of `family`, as fontconfig matches it with Debian's Wine font
// folder added to what it indexes. The answer comes from the cache file
// (CacheDirectory()/font-files) when nothing it depended on has changed since: the font
// files named, and every configuration file and font folder fontconfig read, compared by
// modification time and size, and the environment that steers fontconfig.
FaceFile FindFaceFile(const std::string& family);

// For tests: what the last FindFaceFile call had to do.
enum class FaceFileSource { Memory, CacheFile, Fontconfig, Unavailable };
FaceFileSource LastFaceFileSource();
// For tests: forgets what this process resolved, so the next call reads the cache file
// (or asks fontconfig) again.
void ForgetFaceFiles();
