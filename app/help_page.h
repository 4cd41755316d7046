// Where the help page is: next to the program, in the installed tree, or in the sources.
#pragma once

#include <string>

inline constexpr const char* kHelpAnchor = "Main_Contents";

// The help page's location as a file URL with the main contents' anchor; empty if the
// page is not found.
std::string HelpPageUrl();
