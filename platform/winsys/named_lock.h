// Lock files in the private runtime folder that the named objects (mutex,
// event) are made of: a shared lock on "<base>.exists" marks an open handle,
// and "<base>.guard" makes the test whether any other handle is open atomic.
// The kernel drops every lock of a process that dies.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace winsys::namedlock {

// Opens (creating 0600) a lock file; -1 on failure.
int OpenLockFile(const std::string& path);
// flock, retried when interrupted.
bool Flock(int fd, int op);
// "<runtime folder>/<kind>-<escaped name>"; empty with *error for an empty
// name or when there is no private runtime folder.
std::string BasePath(std::string_view kind, std::string_view name, std::string* error);
// Opens "<base>.exists" under "<base>.guard" and keeps a shared lock on it;
// `existed` tells whether another handle had it open. With `mustExist` it
// fails when none had. `underGuard` (may be empty) runs while the guard is
// held, after the test, so a first handle can set the object up before any
// other sees it. Answers the descriptor, or -1 with *error.
int OpenExistence(const std::string& base, bool mustExist, bool& existed, std::string* error,
                  const std::function<void(bool existed)>& underGuard = {});

}  // namespace winsys::namedlock
