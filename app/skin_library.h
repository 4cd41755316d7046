// Where the skin libraries are found: a user's replacement first, then the installed or
// built ones.
#pragma once

#include <string>
#include <vector>

// The user's own skin folder, StateDirectory()/skins; empty without a state folder.
std::string UserSkinRoot();
// The folders searched, in order: UserSkinRoot, the installed skins (share/kalvex-se/skins
// beside the program's bin folder), the skins next to the program, the skins this build drew.
std::vector<std::string> SkinRoots();
// The first of SkinRoots holding `library` (a folder such as kalv192); empty when none does.
std::string FindSkinRoot(const std::string& library);
