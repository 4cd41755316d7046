// The file-backed key store: key names checked before they become paths, and deletion
// that stays inside the store.
#include "platform/key_store.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace fs = std::filesystem;

namespace {

// The key's folder, or empty for a bad name or a store that cannot be made.
std::string KeyFolder(const std::string& key) {
  if (!ValidKeyName(key)) return {};
  const std::string store = KeyStoreFolder();
  if (store.empty()) return {};
  std::string path = store + "/";
  for (char c : key) path += c == '\\' ? '/' : c;
  return path;
}

// Every part below the store must be a real folder: a link could lead the deletion out.
bool NoLinkOnTheWay(const std::string& key) {
  fs::path walk = KeyStoreFolder();
  std::error_code ec;
  std::string part;
  for (size_t i = 0; i <= key.size(); ++i) {
    if (i < key.size() && key[i] != '\\') {
      part += key[i];
      continue;
    }
    walk /= part;
    part.clear();
    const fs::file_status status = fs::symlink_status(walk, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::directory) return false;
  }
  return true;
}

}  // namespace

bool ValidKeyName(const std::string& key) {
  if (key.empty() || key.size() > 255) return false;
  size_t start = 0;
  for (size_t i = 0; i <= key.size(); ++i) {
    if (i < key.size()) {
      const unsigned char c = static_cast<unsigned char>(key[i]);
      if (c < 0x20 || c == 0x7F || c == '/') return false;
      if (c != '\\') continue;
    }
    const std::string part = key.substr(start, i - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = i + 1;
  }
  return true;
}

std::string KeyStoreFolder() {
  const std::string config = ConfigDirectory();
  if (config.empty()) return {};
  const std::string store = config + "/registry";
  return MakeDirectories(store) ? store : std::string();
}

bool KeyExists(const std::string& key) {
  const std::string folder = KeyFolder(key);
  if (folder.empty() || !NoLinkOnTheWay(key)) return false;
  std::error_code ec;
  return fs::symlink_status(folder, ec).type() == fs::file_type::directory;
}

bool CreateKey(const std::string& key) {
  const std::string folder = KeyFolder(key);
  return !folder.empty() && NoLinkOnTheWay(key) && MakeDirectories(folder);
}

bool DeleteKey(const std::string& key) {
  const std::string folder = KeyFolder(key);
  if (folder.empty() || !NoLinkOnTheWay(key)) return false;
  std::error_code ec;
  fs::remove_all(folder, ec);  // removes links inside the key, never what they point to
  return !ec && fs::symlink_status(folder, ec).type() == fs::file_type::not_found;
}

namespace {

constexpr size_t kValueLimit = 4096;  // values are a few words; anything longer is not ours

bool ValidValueName(const std::string& name) {
  return ValidKeyName(name) && name.find('\\') == std::string::npos;
}

}  // namespace

std::optional<std::string> ReadKeyValue(const std::string& key, const std::string& name) {
  if (!ValidValueName(name) || !KeyExists(key)) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(KeyFolder(key) + "/" + name, kValueLimit + 1, bytes) != ReadResult::Read) return std::nullopt;
  if (bytes.size() > kValueLimit) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

bool WriteKeyValue(const std::string& key, const std::string& name, const std::string& value) {
  if (!ValidValueName(name) || value.size() > kValueLimit || !CreateKey(key)) return false;
  return WriteFileAtomically(KeyFolder(key) + "/" + name, reinterpret_cast<const uint8_t*>(value.data()), value.size());
}
