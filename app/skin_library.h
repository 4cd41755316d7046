// Where the skin libraries are found: a user's replacement first, then the installed or
// built ones; a user's library that cannot be drawn from is passed over with a message.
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

// What keeps a library folder drawn for `scale` from serving a screen type, in a few words
// naming the picture, or empty when nothing does: a face (501, and 511 where the screen
// turns) missing, or any of its pictures that is there but no regular file (a FIFO would
// hold the start), no PNG file, smaller than the face it is or larger than
// SkinPictureLimits. Only the headers are read.
std::string SkinLibraryProblem(const std::string& folder, int screenType, int scale);

struct SkinChoice {
  std::string Root;     // the folder holding the libraries to draw from; empty when none has them
  std::string Message;  // why the user's own skins are not used, when they are not
};
// The root to draw from: as FindSkinRoot, but the user's own skins are used only when every
// library of theirs for this screen type (at any scale) can be drawn from; otherwise the
// next root, and a message for the user.
SkinChoice ChooseSkinRoot(int screenType);
