// The first start after an install: the installer's marker key is removed together with
// the user's copies of the skin libraries this screen does not use.
#pragma once

#include <string>

// The marker an installer leaves in the key store.
inline constexpr const char* kInstallMarkerKey = "Software\\Orvane\\Kalvex200SE-R";

// Called once by start-up after the state is restored. When the marker key exists it is
// deleted, and so are the three skin libraries other than the screen type's, but only the
// copies under StateDirectory()/skins: nothing outside the application's own folder is
// touched. Failures are ignored; later starts find no marker and delete nothing.
void InstallCleanup(int screenType);
