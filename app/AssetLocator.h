#pragma once
// Where the game's data comes from, in this order:
//   1. the folder given with --assets (then only it: a wrong folder is an
//      error, never silently replaced by another one; a folder that exists
//      is used as it is, and the loader names what it lacks);
//   2. beside the program: <bin>/../share/merge-patrol (an installed copy,
//      wherever the prefix is), then <bin>/assets (an unpacked folder);
//   3. the build tree the program was built in: the first folder at or above
//      the program that holds a CMakeCache.txt names the source folder
//      (CMAKE_HOME_DIRECTORY), whose assets/ is used.
// A folder counts when it holds scene.json. No path is compiled in, so a
// moved install or a moved build finds its data the same way.
#include <string>
#include <vector>

namespace app {

struct AssetLookup {
    std::string folder;              // empty: none found
    std::vector<std::string> tried;  // every place looked at, in order
    std::string Error() const;       // one line naming every place tried
};

// explicitDir: --assets or empty; program: the running executable's path.
AssetLookup FindAssets(const std::string& explicitDir, const std::string& program);
// The running executable (from /proc/self/exe), or argv0 when that fails.
std::string ProgramPath(const char* argv0);

}  // namespace app
