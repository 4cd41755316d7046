// Opening a page with the desktop's opener, and hearing when that did not work.
#pragma once

#include <functional>
#include <string>

// Starts xdg-open (found on PATH) for url with an argument vector, never a shell, and does
// not wait for it. When it cannot be started, `failed` runs at once; when it ends with a
// failure (no browser, nothing that opens the page), `failed` runs on a thread of its own,
// so it must only post.
void OpenUrlWatched(const std::string& url, std::function<void()> failed);
