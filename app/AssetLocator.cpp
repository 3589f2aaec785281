/*
 * Finds the folder that holds the game data by trying candidates in a fixed order and noting each
 * one in the result. An explicit folder ends the search at once; otherwise the program's resolved
 * path leads to the installed layout, an unpacked one, and last the source folder named in a build
 * tree's cache. A result with an empty folder still carries the tried list, from which the error
 * line is made.
 */
#include "app/AssetLocator.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMarker = "scene.json";

// With the error_code overload an absent or unreadable path is a plain "no" instead of an
// exception.
bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / kMarker, ec);
}

// The source folder a build tree was configured from, read from the
// CMakeCache.txt at or above start; empty when there is none.
fs::path SourceOfBuildTree(fs::path start) {
    std::error_code ec;
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        if (cache) {
            const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
            for (std::string line; std::getline(cache, line);)
                if (line.rfind(key, 0) == 0) return fs::path(line.substr(key.size()));
            // The nearest cache decides: if it lacks the key, folders further up are not searched.
            return {};
        }
        // The root is its own parent, so without this check the climb would never end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}
}  // namespace

std::string AssetLookup::Error() const {
    std::string out = "no game data (" + std::string(kMarker) + ") found; looked in:";
    for (std::size_t i = 0; i < tried.size(); ++i) out += (i ? ", " : " ") + tried[i];
    if (tried.empty()) out += " nowhere";
    return out + " (give the folder with --assets DIR)";
}

AssetLookup FindAssets(const std::string& explicitDir, const std::string& program) {
    AssetLookup r;
    // The path is recorded before the test, so failed places show up in the error line too.
    auto consider = [&](const fs::path& dir) {
        r.tried.push_back(dir.lexically_normal().string());
        if (!HoldsAssets(dir)) return false;
        r.folder = r.tried.back();
        return true;
    };
    if (!explicitDir.empty()) {
        // The folder asked for is used as it is: the loader names what is
        // missing or wrong in it.
        r.tried.push_back(fs::path(explicitDir).lexically_normal().string());
        std::error_code ec;
        if (fs::is_directory(explicitDir, ec)) r.folder = explicitDir;
        return r;
    }
    std::error_code ec;
    // Links are resolved first, so a program started through a symlink looks beside the real file,
    // not beside the link.
    fs::path exe = fs::weakly_canonical(fs::absolute(program, ec), ec);
    const fs::path bin = exe.parent_path();
    if (bin.empty()) return r;
    if (consider(bin.parent_path() / "share" / "merge-patrol")) return r;
    if (consider(bin / "assets")) return r;
    if (const fs::path source = SourceOfBuildTree(bin); !source.empty()) consider(source / "assets");
    return r;
}

std::string ProgramPath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    return argv0 ? std::string(argv0) : std::string();
}

}  // namespace app
