// Where the program finds its data: the folder asked for, then beside the
// program (an install under any prefix, an unpacked folder), then the build
// tree it was built in; and, when none holds the data, one error naming
// every place looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AssetLocator.h"
#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// A tree with every candidate that a case asks for:
//   root/prefix/bin/merge-patrol          the program
//   root/prefix/share/merge-patrol/       "installed"
//   root/prefix/bin/assets/               "beside"
//   root/prefix/CMakeCache.txt -> root/src, root/src/assets/   "build"
//   root/mine/                            "explicit"
struct Layout {
    bool installed = false, beside = false, build = false, explicitFolder = false;
};

void Assets(const fs::path& dir) {
    fs::create_directories(dir);
    WriteFile((dir / "scene.json").string(), "{}\n");
}

std::string Make(const TempDir& root, const Layout& l) {
    const fs::path r = root.Path();
    fs::create_directories(r / "prefix" / "bin");
    WriteFile((r / "prefix" / "bin" / "merge-patrol").string(), "");
    if (l.installed) Assets(r / "prefix" / "share" / "merge-patrol");
    if (l.beside) Assets(r / "prefix" / "bin" / "assets");
    if (l.build) {
        WriteFile(
            (r / "prefix" / "CMakeCache.txt").string(),
            "CMAKE_BUILD_TYPE:STRING=Debug\nCMAKE_HOME_DIRECTORY:INTERNAL=" + (r / "src").string() + "\n");
        Assets(r / "src" / "assets");
    }
    if (l.explicitFolder) fs::create_directories(r / "mine");  // used as it is, even without scene.json
    return (r / "prefix" / "bin" / "merge-patrol").string();
}
}  // namespace

TEST(AssetLookup, TakesTheFirstPlaceThatHoldsTheData) {
    struct Case {
        const char* name;
        Layout layout;
        bool askExplicit;
        const char* found;  // relative to the root; "" none
        int tried;
    };
    const Case cases[] = {
        {"the folder asked for wins over every other", {true, true, true, true}, true, "mine", 1},
        {"a folder asked for that does not exist is not replaced", {true, true, true, false}, true, "", 1},
        {"an install beside the program", {true, true, true, false}, false, "prefix/share/merge-patrol", 1},
        {"an unpacked folder beside the program", {false, true, true, false}, false, "prefix/bin/assets", 2},
        {"the build tree's source folder", {false, false, true, false}, false, "src/assets", 3},
        {"nowhere", {false, false, false, false}, false, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const std::string program = Make(root, c.layout);
        const std::string asked = c.askExplicit ? root.File("mine") : "";
        const app::AssetLookup r = app::FindAssets(asked, program);
        const std::string expected = *c.found ? (fs::path(root.Path()) / c.found).string() : "";
        EXPECT_EQ(r.folder, expected);
        EXPECT_EQ(static_cast<int>(r.tried.size()), c.tried);
        if (r.folder.empty()) {
            for (const std::string& place : r.tried)
                EXPECT_NE(r.Error().find(place), std::string::npos) << place;
            EXPECT_NE(r.Error().find("--assets"), std::string::npos);
        }
    }
}
