// Font files by family name: answers remembered in a cache file that a few stat calls
// check, and fontconfig, loaded at run time, asked only when those answers are missing or
// may be out of date.
#include "platform/font_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace {

// Debian ships a free Tahoma with Wine, in a folder fontconfig does not index.
constexpr const char* kExtraFontFolder = "/usr/share/wine/fonts";
constexpr std::string_view kCacheHeader = "kalvex-se font files 1";
constexpr const char* kCacheName = "/font-files";
constexpr size_t kCacheLimit = 1 << 20;
// What steers fontconfig besides its files: where it looks for configuration and fonts,
// and the language it prefers faces for.
constexpr const char* kEnvironment[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
                                        "XDG_CONFIG_HOME", "XDG_DATA_HOME", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG"};

// A path's modification time in nanoseconds and its size; both −1 when it does not exist.
struct Stamp {
  long long Time = -1;
  long long Size = -1;
  bool operator==(const Stamp&) const = default;
};

Stamp StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
          static_cast<long long>(st.st_size)};
}

std::string EnvironmentKey() {
  std::string key;
  for (const char* name : kEnvironment) {
    const char* value = std::getenv(name);
    key.append(name).append(value != nullptr ? "=" : "-").append(value != nullptr ? value : "").push_back(';');
  }
  return key;
}

// Places fontconfig reads when they exist: a user who creates one (a private fonts.conf,
// a ~/.fonts folder) changes the answers although no file that was read has changed.
std::vector<std::string> PlacesThatMayAppear() {
  std::vector<std::string> places{kExtraFontFolder, "/etc/fonts/fonts.conf", "/etc/fonts/conf.d"};
  if (std::string config = BaseDirectory("XDG_CONFIG_HOME", ".config"); !config.empty()) {
    places.insert(places.end(), {config + "/fontconfig", config + "/fontconfig/fonts.conf", config + "/fontconfig/conf.d"});
  }
  if (std::string data = BaseDirectory("XDG_DATA_HOME", ".local/share"); !data.empty()) places.push_back(data + "/fonts");
  if (const std::string h = HomeDirectory(); !h.empty()) {
    places.insert(places.end(), {h + "/.fonts", h + "/.fonts.conf", h + "/.fonts.conf.d"});
  }
  return places;
}

// fontconfig opened with dlopen; the process never loads it while the cache holds.
class Fontconfig {
 public:
  Fontconfig() {
    handle_ = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    const bool bound = Bind(initLoadConfigAndFonts_, "FcInitLoadConfigAndFonts") &&
                       Bind(appFontAddDir_, "FcConfigAppFontAddDir") && Bind(configDestroy_, "FcConfigDestroy") &&
                       Bind(nameParse_, "FcNameParse") && Bind(patternAddInteger_, "FcPatternAddInteger") &&
                       Bind(configSubstitute_, "FcConfigSubstitute") && Bind(defaultSubstitute_, "FcDefaultSubstitute") &&
                       Bind(fontMatch_, "FcFontMatch") && Bind(patternDestroy_, "FcPatternDestroy") &&
                       Bind(patternGetString_, "FcPatternGetString") &&
                       Bind(configGetConfigFiles_, "FcConfigGetConfigFiles") &&
                       Bind(configGetConfigDirs_, "FcConfigGetConfigDirs") &&
                       Bind(configGetFontDirs_, "FcConfigGetFontDirs") && Bind(strListNext_, "FcStrListNext") &&
                       Bind(strListDone_, "FcStrListDone");
    if (!bound) return;
    config_ = initLoadConfigAndFonts_();
    if (config_ != nullptr) appFontAddDir_(config_, reinterpret_cast<const FcChar8*>(kExtraFontFolder));
  }
  // Released at exit so that leak checkers see nothing of it; the library stays loaded.
  ~Fontconfig() {
    if (config_ != nullptr) configDestroy_(config_);
  }
  Fontconfig(const Fontconfig&) = delete;
  Fontconfig& operator=(const Fontconfig&) = delete;

  bool Ready() const { return config_ != nullptr; }

  // The file of the face matched for a family, or no file when the best match is another
  // family (fontconfig always answers with something).
  FaceFile Match(const std::string& family) const {
    FaceFile face;
    FcPattern* pattern = nameParse_(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr) return face;
    patternAddInteger_(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    patternAddInteger_(pattern, FC_SLANT, FC_SLANT_ROMAN);
    configSubstitute_(config_, pattern, FcMatchPattern);
    defaultSubstitute_(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fontMatch_(config_, pattern, &result);
    patternDestroy_(pattern);
    if (match != nullptr) {
      FcChar8* foundFamily = nullptr;
      FcChar8* foundFile = nullptr;
      if (patternGetString_(match, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
          patternGetString_(match, FC_FILE, 0, &foundFile) == FcResultMatch &&
          strcasecmp(reinterpret_cast<const char*>(foundFamily), family.c_str()) == 0) {
        face.File = reinterpret_cast<const char*>(foundFile);
        face.Family = reinterpret_cast<const char*>(foundFamily);
      }
      patternDestroy_(match);
    }
    return face;
  }

  // Every configuration file and folder and every font folder fontconfig read.
  void AddPlacesRead(std::set<std::string>& places) const {
    for (FcStrList* list : {configGetConfigFiles_(config_), configGetConfigDirs_(config_), configGetFontDirs_(config_)}) {
      if (list == nullptr) continue;
      while (FcChar8* path = strListNext_(list)) places.insert(reinterpret_cast<const char*>(path));
      strListDone_(list);
    }
  }

 private:
  template <typename Function>
  bool Bind(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    return function != nullptr;
  }

  void* handle_ = nullptr;
  FcConfig* config_ = nullptr;
  decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts_ = nullptr;
  decltype(&FcConfigAppFontAddDir) appFontAddDir_ = nullptr;
  decltype(&FcConfigDestroy) configDestroy_ = nullptr;
  decltype(&FcNameParse) nameParse_ = nullptr;
  decltype(&FcPatternAddInteger) patternAddInteger_ = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute_ = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute_ = nullptr;
  decltype(&FcFontMatch) fontMatch_ = nullptr;
  decltype(&FcPatternDestroy) patternDestroy_ = nullptr;
  decltype(&FcPatternGetString) patternGetString_ = nullptr;
  decltype(&FcConfigGetConfigFiles) configGetConfigFiles_ = nullptr;
  decltype(&FcConfigGetConfigDirs) configGetConfigDirs_ = nullptr;
  decltype(&FcConfigGetFontDirs) configGetFontDirs_ = nullptr;
  decltype(&FcStrListNext) strListNext_ = nullptr;
  decltype(&FcStrListDone) strListDone_ = nullptr;
};

const Fontconfig& LoadedFontconfig() {
  static const Fontconfig fontconfig;
  return fontconfig;
}

struct Remembered {
  std::string Family;  // as asked for
  FaceFile Face;
};

// What this process knows: answers that are current, and the places they depend on.
struct Resolver {
  std::mutex Lock;
  bool CacheFileRead = false;
  std::vector<Remembered> Faces;
  std::vector<std::pair<std::string, Stamp>> Places;
  FaceFileSource Last = FaceFileSource::Unavailable;
};

Resolver& TheResolver() {
  static Resolver resolver;
  return resolver;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool ParseNumber(std::string_view text, long long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The whole of a regular file of at most kCacheLimit bytes, read into a buffer of its own
// size: zeroing a buffer of the limit's size would cost more than the rest of the lookup.
bool ReadSmallFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(kCacheLimit);
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

// The cache file's answers, when every place they depend on is as it was; else nothing.
// Layout, one record a line, fields separated by tabs:
//   kalvex-se font files 1
//   env   <EnvironmentKey>
//   place <time> <size> <path>     (one line for each place)
//   face  <family asked for> <family matched> <file>
bool ReadCacheFile(const std::string& path, Resolver& resolver) {
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return false;
  const std::string_view text(bytes);
  std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.size() < 3 || lines.front() != kCacheHeader || lines.back() != "") return false;
  lines.pop_back();
  std::vector<Remembered> faces;
  std::vector<std::pair<std::string, Stamp>> places;
  bool environmentSame = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '\t');
    if (fields[0] == "env" && fields.size() == 2) {
      environmentSame = fields[1] == EnvironmentKey();
    } else if (fields[0] == "place" && fields.size() == 4) {
      Stamp stamp;
      if (!ParseNumber(fields[1], stamp.Time) || !ParseNumber(fields[2], stamp.Size) || fields[3].empty()) return false;
      const std::string place(fields[3]);
      if (!(StampOf(place) == stamp)) return false;
      places.emplace_back(place, stamp);
    } else if (fields[0] == "face" && fields.size() == 4 && !fields[1].empty()) {
      faces.push_back({std::string(fields[1]), FaceFile{std::string(fields[3]), std::string(fields[2])}});
    } else {
      return false;
    }
  }
  if (!environmentSame || places.empty()) return false;
  // A face file is one of the places, so it has been checked with them.
  for (const Remembered& face : faces) {
    bool checked = face.Face.File.empty();
    for (const auto& [place, stamp] : places) checked = checked || place == face.Face.File;
    if (!checked) return false;
  }
  resolver.Faces = std::move(faces);
  resolver.Places = std::move(places);
  return true;
}

// A text a field can hold: no separators inside it.
bool Plain(const std::string& text) { return text.find_first_of("\t\n") == std::string::npos; }

void WriteCacheFile(const std::string& path, const Resolver& resolver) {
  const std::string environment = EnvironmentKey();
  if (!Plain(environment)) return;
  std::string text = std::string(kCacheHeader) + "\nenv\t" + environment + "\n";
  for (const auto& [place, stamp] : resolver.Places) {
    if (!Plain(place)) return;
    text += "place\t" + std::to_string(stamp.Time) + "\t" + std::to_string(stamp.Size) + "\t" + place + "\n";
  }
  for (const Remembered& face : resolver.Faces) {
    if (face.Family.empty() || !Plain(face.Family) || !Plain(face.Face.Family) || !Plain(face.Face.File)) return;
    text += "face\t" + face.Family + "\t" + face.Face.Family + "\t" + face.Face.File + "\n";
  }
  // A cache that cannot be written only means fontconfig is asked again next time.
  WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const FaceFile* Known(const Resolver& resolver, const std::string& family) {
  for (const Remembered& face : resolver.Faces) {
    if (face.Family == family) return &face.Face;
  }
  return nullptr;
}

}  // namespace

FaceFile FindFaceFile(const std::string& family) {
  Resolver& resolver = TheResolver();
  std::lock_guard<std::mutex> lock(resolver.Lock);
  if (const FaceFile* known = Known(resolver, family)) {
    resolver.Last = FaceFileSource::Memory;
    return *known;
  }
  const std::string folder = CacheDirectory();
  const std::string cacheFile = folder.empty() ? std::string() : folder + kCacheName;
  if (!resolver.CacheFileRead) {
    resolver.CacheFileRead = true;
    if (!cacheFile.empty() && ReadCacheFile(cacheFile, resolver)) {
      if (const FaceFile* known = Known(resolver, family)) {
        resolver.Last = FaceFileSource::CacheFile;
        return *known;
      }
    }
  }
  const Fontconfig& fontconfig = LoadedFontconfig();
  if (!fontconfig.Ready()) {
    resolver.Last = FaceFileSource::Unavailable;
    return {};
  }
  // Without current answers the places are gathered anew; answers read from a current
  // cache file keep the places they were checked against.
  if (resolver.Faces.empty()) {
    std::set<std::string> places;
    fontconfig.AddPlacesRead(places);
    for (const std::string& place : PlacesThatMayAppear()) places.insert(place);
    resolver.Places.clear();
    for (const std::string& place : places) resolver.Places.emplace_back(place, StampOf(place));
  }
  const FaceFile face = fontconfig.Match(family);
  resolver.Faces.push_back({family, face});
  if (!face.File.empty()) {
    bool listed = false;
    for (const auto& [place, stamp] : resolver.Places) listed = listed || place == face.File;
    if (!listed) resolver.Places.emplace_back(face.File, StampOf(face.File));
  }
  if (!cacheFile.empty()) WriteCacheFile(cacheFile, resolver);
  resolver.Last = FaceFileSource::Fontconfig;
  return face;
}

FaceFileSource LastFaceFileSource() {
  Resolver& resolver = TheResolver();
  std::lock_guard<std::mutex> lock(resolver.Lock);
  return resolver.Last;
}

void ForgetFaceFiles() {
  Resolver& resolver = TheResolver();
  std::lock_guard<std::mutex> lock(resolver.Lock);
  resolver.CacheFileRead = false;
  resolver.Faces.clear();
  resolver.Places.clear();
}
