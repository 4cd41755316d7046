// The key store that stands in for the handheld's registry: each key is a folder under
// ConfigDirectory()/registry, its path the key name with "\" as the separator.
#pragma once

#include <optional>
#include <string>

// True for a name such as "Software\Orvane\Kalvex200SE-R": relative, parts separated by
// "\" only, no empty, "." or ".." part, no "/" and no control characters.
bool ValidKeyName(const std::string& key);

// The folder the keys live in; empty when the configuration folder cannot be made.
std::string KeyStoreFolder();

// Called by the install clean-up at start-up: does the key exist? False for a bad name.
bool KeyExists(const std::string& key);
// Called by installers and tests: makes the key and its parents.
bool CreateKey(const std::string& key);
// Called by the install clean-up: removes the key with its subkeys, never following a
// symbolic link out of the store. True when the key is gone afterwards.
bool DeleteKey(const std::string& key);

// Values kept under a key (the window's zoom and orientation): small texts, each a file in
// the key's folder named after the value. Names are checked as one part of a key name.
// Reading gives the value, or nothing when the key, the value or the name is missing or
// bad; writing makes the key and replaces the value atomically.
std::optional<std::string> ReadKeyValue(const std::string& key, const std::string& name);
bool WriteKeyValue(const std::string& key, const std::string& name, const std::string& value);
