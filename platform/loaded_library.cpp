// dlopen and dlsym, with the loader's reasons kept for messages.
#include "platform/loaded_library.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* name, const char* package) : name_(name), package_(package) {
  // RTLD_NOW resolves the library's undefined functions here, so an unmet one fails the load, not
  // a later call.
  handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // dlerror clears its message once read, so it is called once and kept.
    const char* said = dlerror();
    problem_ = (said != nullptr ? std::string(said) : name_ + ": cannot be loaded") + " (Debian package " + package_ + ")";
  }
}

void* LoadedLibrary::Symbol(const char* symbol) {
  if (handle_ == nullptr) return nullptr;
  void* found = dlsym(handle_, symbol);
  // The first missing symbol is the one reported; later ones still return null.
  if (found == nullptr && problem_.empty()) {
    problem_ = name_ + " has no " + symbol + " (too old a version of the Debian package " + package_ + "?)";
  }
  return found;
}

bool CanLoadLibrary(const char* name, const char* package, std::string* why) {
  LoadedLibrary library(name, package);
  // Assigned on success too, replacing the caller's earlier text.
  if (why != nullptr) *why = library.Problem();
  return library.Loaded();
}
