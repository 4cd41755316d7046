// The first start after an install: the installer's marker key is removed together with
// the copies of the skin libraries this screen does not use that the installer put in the
// user's skin folder. A library the user made stays, whatever the marker says.
#pragma once

#include <string>
#include <vector>

// The marker an installer leaves in the key store.
inline constexpr const char* kInstallMarkerKey = "Software\\Orvane\\Kalvex200SE-R";
// The file an installer of ours leaves in each skin library it copies for the user: only
// such a library is the installer's to take away again.
inline constexpr const char* kInstalledCopyStamp = ".installed-by-kalvex-se";

struct InstallCleanupReport {
  bool MarkerFound = false;
  std::vector<std::string> Removed;  // the installer's copies taken away
  std::vector<std::string> Kept;     // libraries of the user's own, left in place
};

// Called once by start-up after the state is restored. When the marker key exists it is
// deleted, and so are the installer's copies of the three skin libraries other than the
// screen type's under StateDirectory()/skins: a library without the installer's stamp is
// the user's and stays, and nothing outside the application's own folder is touched.
// Failures are ignored; later starts find no marker and delete nothing.
InstallCleanupReport InstallCleanup(int screenType);
// What the report says to the user, in one line; empty when nothing was removed or kept.
std::string InstallCleanupText(const InstallCleanupReport& report);
