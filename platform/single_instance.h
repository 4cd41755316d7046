// One calculator per user: a lock file held for the life of the process, and a
// Unix-domain socket on which a later start asks the running one to come forward.
#pragma once

#include <functional>
#include <memory>
#include <string>

struct InstanceListener;
struct InstanceListenerRelease {
  void operator()(InstanceListener* listener) const;  // stops listening, removes the socket
};
using InstanceHandle = std::unique_ptr<InstanceListener, InstanceListenerRelease>;

enum class InstanceClaim {
  First,    // this process holds the lock and listens
  Another,  // a calculator runs already; it has been asked to come forward
  Failed,   // no private place for the lock: the process goes on without the guard
};

// The folder for the lock and the socket: $XDG_RUNTIME_DIR when it is an absolute path to
// a folder of this user that nobody else may enter, else `fallback` (the state folder) on
// the same terms; empty when neither is private.
std::string InstanceFolder(const std::string& fallback);

// Called first thing at start-up. First: `handle` holds the lock and a listening socket,
// and `onRaise` runs on a listener thread each time a later start knocks (so it must only
// post); a non-empty `error` then says why later starts cannot reach this one. Another:
// the running instance got the knock. `folder` comes from InstanceFolder.
InstanceClaim ClaimSingleInstance(const std::string& folder, std::function<void()> onRaise, InstanceHandle& handle,
                                  std::string& error);
