#pragma once
// Keeping a file the game cannot read out of the way before it writes a new one, so the
// player's old data is never lost to a fresh default.
#include <functional>
#include <string>

namespace engine {

// Moves `path` (a file, a link or even a folder) to the first name `asideName(n)`,
// n = 0, 1, ... up to `tries`, that nothing holds, and returns that name. An existing
// entry under a candidate name is never replaced. Throws IOException when every name is
// taken or the move fails; `path` is then left where it was.
std::string KeepAside(const std::string& path, const std::function<std::string(int n)>& asideName,
                      int tries = 1000);

// "<path>.unreadable", then "<path>.unreadable.1", "<path>.unreadable.2", ...
std::string KeepUnreadableAside(const std::string& path);

}  // namespace engine
