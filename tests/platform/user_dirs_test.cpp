// The documents folder a user-dirs.dirs file names, read as the desktop writes it.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"

namespace {

TEST(UserDirectories, TheDocumentsFolderIsReadInTheFormsTheFileAllows) {
  const std::string home = "/home/ana";
  struct Case {
    const char* Text;
    const char* Folder;
  };
  const Case cases[] = {
      // As xdg-user-dirs-update writes it, in another language.
      {"# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       "/home/ana/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/srv/papers/\"\n", "/srv/papers"},
      {"  XDG_DOCUMENTS_DIR=\"$HOME\"", "/home/ana"},
      // The last line for the name counts.
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/ana/b"},
      // Not the name, commented out, relative, escaped, other variables, unclosed: none.
      {"XDG_DOCUMENTS_DIRS=\"$HOME/x\"\n", ""},
      {"#XDG_DOCUMENTS_DIR=\"$HOME/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"Documents\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My\\\"Docs\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOMEX/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/x\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UserDirectoryFrom(c.Text, "XDG_DOCUMENTS_DIR", home), c.Folder) << c.Text;
}

}  // namespace
