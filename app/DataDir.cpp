/*
 * Works out where the player's progress lives and names the store file in that folder. Only paths
 * are built: no folder is created or checked.
 */
#include "app/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string ResolveDataDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    // An unset, empty or relative value is passed over.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / "merge-patrol").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "merge-patrol").string();
    // Relative, so it depends on the working directory.
    return "merge-patrol-data";
}

std::string StorePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "progress.db").string();
}

}  // namespace app
