// One calculator per state folder: a lock on the folder itself held for the life of the
// process, and a Unix-domain socket on which a later start asks the running one to come
// forward.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct InstanceListener;
struct InstanceListenerRelease {
  void operator()(InstanceListener* listener) const;  // stops listening, lets the lock go
};
using InstanceHandle = std::unique_ptr<InstanceListener, InstanceListenerRelease>;

enum class InstanceClaim {
  First,    // this process owns the state folder (and listens for knocks where it can)
  Another,  // a calculator owns it and was asked to come forward, or is there but did not
            // answer within a second (stopped): this start gives way
  InUse,    // the folder is owned by a process that takes no knocks: run, but never save
  Unlocked, // the folder cannot be locked at all (no read access to it, a file system
            // without locks): nothing keeps two calculators apart, so run, but never save
};

// The folder for the knock socket: $XDG_RUNTIME_DIR when it is an absolute path to a folder
// of this user that nobody else may write to, else `fallback` (the state folder) on the
// same terms; empty when neither will do.
std::string InstanceFolder(const std::string& fallback);

// Called first thing at start-up. Locks stateFolder (an empty one has nothing to guard:
// First without a lock). First: `handle` holds the lock and, when socketFolder is given, a
// listening socket; `onRaise` runs on a listener thread each time a later start knocks, so
// it must only post. A non-empty `error` then says what did not work. Another and InUse
// leave `handle` empty; Unlocked keeps the listener (a later start still finds this one)
// and says in `error` why the lock could not be taken.
InstanceClaim ClaimSingleInstance(const std::string& stateFolder, const std::string& socketFolder,
                                  std::function<void()> onRaise, InstanceHandle& handle, std::string* why);
