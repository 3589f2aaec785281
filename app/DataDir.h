#pragma once
#include <string>

namespace app {

// The folder that keeps the player's progress: the override when given,
// otherwise $XDG_DATA_HOME/merge-patrol, otherwise ~/.local/share/merge-patrol.
std::string ResolveDataDir(const std::string& overrideDir);
std::string StorePath(const std::string& dataDir);

}  // namespace app
