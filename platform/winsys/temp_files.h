// Private temporary files of the writers that replace a file by renaming a
// new one over it (atomic file writes, INI files, the key store). Their names
// carry the writing process's id, so that the temporaries of a writer that
// was killed can be recognised and removed when a later process starts.
#pragma once
#include <cstddef>
#include <string>

namespace winsys {

// Every temporary starts with this, followed by "<pid>.<n>.<random>.<name
// of the target>".
inline constexpr char kTempFilePrefix[] = ".corvane-tmp.";

// Creates a new private (0600) temporary beside `target` (in its folder) and
// answers its descriptor, or -1 with errno set. Before the first temporary a
// process makes in a folder, the stale temporaries there are removed.
int CreateTemporaryBeside(const std::string& target, std::string& tmpPath);

// Removes the temporaries of our naming in `folder` that belong to this user
// and whose writing process no longer runs; answers how many were removed.
size_t RemoveStaleTemporaries(const std::string& folder);
// The same, once per folder and process (what the writers call on first use).
void RemoveStaleTemporariesOnce(const std::string& folder);

}  // namespace winsys
