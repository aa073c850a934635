#pragma once
// The temporary files of writes that never finished: a process killed half way through a write (or a
// download) never removes its own, so the game clears them at start.

#include <string>
#include <vector>

namespace engine {

/// Removes, in the folder (and its sub-folders when recursive), the temporary files that writes of
/// other processes left behind (Files::WriteAllBytes' "NAME.tmp-PID-N", the HTTP transport's
/// "NAME.N.part" downloads). Answers the paths removed; a folder that cannot be listed removes nothing.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, bool recursive = true);

}  // namespace engine
