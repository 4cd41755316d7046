// Shared libraries the program opens itself (dlopen) when it first needs them, as SDL opens
// X's and Wayland's: a process that never draws never loads the picture's libraries, and a
// machine without one gets a message naming it instead of the loader's refusal to start.
#pragma once

#include <string>

class LoadedLibrary {
 public:
  // Opens the library by its versioned name (libpng16.so.16) and names the package that
  // holds it in messages; it stays loaded for the rest of the process, as the pointers
  // taken from it are kept.
  LoadedLibrary(const char* name, const char* package);
  bool Loaded() const { return handle_ != nullptr; }
  // Points `function` at the library's symbol; false, and the reason noted, when the library
  // is not loaded or has no such symbol.
  template <typename Function>
  bool Bind(Function& function, const char* symbol) {
    function = reinterpret_cast<Function>(Symbol(symbol));
    return function != nullptr;
  }
  // Why the library or one of its functions could not be had; empty while all went well.
  const std::string& Problem() const { return problem_; }

 private:
  void* Symbol(const char* symbol);

  void* handle_ = nullptr;
  std::string name_;
  std::string package_;
  std::string problem_;
};

// Whether a library can be loaded; it is left loaded (whoever asked is about to use it).
// `why` gets the loader's reason when it cannot.
bool CanLoadLibrary(const char* name, const char* package, std::string* why = nullptr);

// The pieces of a table of functions bound from a library. A file lists the functions it
// uses once, as LIST(F) calling F(name) for each, and writes
//   struct Png { LIST(KALVEX_FUNCTION_POINTER) bool Ready = false; std::string Problem; };
// and, to fill one, KALVEX_BIND_LIBRARY(table, "libpng16.so.16", "libpng16-16", LIST).
#define KALVEX_FUNCTION_POINTER(function) decltype(&::function) function = nullptr;
#define KALVEX_BIND_FUNCTION(function) bound = library.Bind(table.function, #function) && bound;
#define KALVEX_BIND_LIBRARY(tableName, libraryName, packageName, list) \
  do {                                                                  \
    auto& table = (tableName);                                          \
    LoadedLibrary library(libraryName, packageName);                    \
    bool bound = library.Loaded();                                      \
    list(KALVEX_BIND_FUNCTION)                                          \
    table.Ready = bound;                                                \
    table.Problem = library.Problem();                                  \
  } while (false)
