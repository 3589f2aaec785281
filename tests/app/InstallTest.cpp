// The installed game: `cmake --install` of this build into a temporary
// prefix, then the installed program run from another folder, as a player's
// launcher runs it, with no help from the source or build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::ReadFile;
using testing_support::RunOptions;
using testing_support::TempDir;

namespace {
// Installs the build once for the whole suite, then checks the result from outside, by running the
// installed binary and by inspecting the files laid down around it. The suite setup records the
// install's status and log, and the per-test setup stops on a failed install before the test body
// runs. This id links the desktop entry, metainfo and icons, which carry it in their file names.
const char* kAppId = "org.mergepatrol.MergePatrol";

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempDir();
        const std::string log = prefix_->File("install.log");
        // Single quotes keep a path with spaces whole for the shell. The 2>&1 comes after the file
        // redirect so that errors land in the log as well.
        const std::string command = std::string("'") + MP_CMAKE_COMMAND + "' --install '" + MP_BUILD_DIR +
                                    "' --prefix '" + prefix_->Path() + "' > '" + log + "' 2>&1";
        installStatus_ = std::system(command.c_str());
        installLog_ = ReadFile(log);
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test body, so a broken install shows its own
    // log instead of a trail of missing files.
    void SetUp() override { ASSERT_EQ(installStatus_, 0) << installLog_; }

    static std::string Prefixed(const std::string& rel) { return prefix_->Path() + "/" + rel; }
    // The installed program, from an unrelated working folder.
    ProcessResult Run(const std::vector<std::string>& args, const std::string& program = {}) {
        RunOptions options;
        options.program = program.empty() ? Prefixed("bin/merge-patrol") : program;
        options.workingDir = cwd_.Path();
        // Points the per-user data root into the test's own folder, which keeps the player's real
        // saves out of the run and lets the data folder case expect a path ending in
        // xdg/merge-patrol.
        options.env = {{"XDG_DATA_HOME", cwd_.File("xdg")}};
        return testing_support::RunGame(args, options);
    }

    // A pointer, so that the folder is made in SetUpTestSuite and released in TearDownTestSuite
    // rather than at program start and exit.
    static TempDir* prefix_;
    static int installStatus_;
    static std::string installLog_;
    // Not static: gtest builds a new fixture object for each test, so tests don't share a working
    // folder.
    TempDir cwd_;
};
TempDir* Installed::prefix_ = nullptr;
// Starts nonzero so that an install that never ran can't pass for a success.
int Installed::installStatus_ = -1;
std::string Installed::installLog_;

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed first, so a file that can't be opened reads as 0 x 0 and matches none of the expected
    // sizes.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // PNG stores its integers big-endian, with the width at byte 16 and the height at byte 20,
    // after the signature and the IHDR chunk's length and type. Bytes 0, 0, 1, 0 give 1 << 8 =
    // 256.
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}
}  // namespace

TEST_F(Installed, RunsFromAnotherFolderWithTheInstalledData) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* out;  // in standard output
        const char* err;  // in standard error
    };
    const std::string data = cwd_.File("data");
    const Case cases[] = {
        {"version", {"--version"}, 0, "merge-patrol 1.", ""},
        {"help", {"--help"}, 0, "--print-data-dir", ""},
        {"the data folder", {"--print-data-dir"}, 0, "xdg/merge-patrol", ""},
        {"asset check", {"--validate-assets"}, 0, "share/merge-patrol are valid", ""},
        {"headless frames",
         {"--headless", "--frames", "3", "--data-dir", data},
         0,
         "",
         "CompleteLevelsCount= 0"},
        {"unknown option", {"--fly"}, 2, "", "unknown option '--fly' (see --help)"},
        {"missing value", {"--frames"}, 2, "", "--frames needs a value (see --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitStatus, c.status) << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // A usage error must be exactly one line, so a dump of the whole help text would fail
        // here.
        if (c.status == 2) EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(Installed, TheProgramAloneNamesEveryPlaceItLookedIn) {
    TempDir elsewhere;
    fs::create_directories(elsewhere.File("bin"));
    const std::string lone = elsewhere.File("bin/merge-patrol");
    // Copies the binary without its share folder, so a lookup relative to the program finds no
    // assets. Both places checked below are built from the new location, not from the install
    // prefix.
    fs::copy_file(Prefixed("bin/merge-patrol"), lone);
    const ProcessResult r = Run({"--headless", "--frames", "1"}, lone);
    EXPECT_EQ(r.exitStatus, 2);
    for (const std::string& place : {elsewhere.File("share/merge-patrol"), elsewhere.File("bin/assets")})
        EXPECT_NE(r.err.find(place), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--assets"), std::string::npos) << r.err;
}

TEST_F(Installed, LauncherIconsAndMetainfoAreInPlace) {
    const std::string desktop = Prefixed(std::string("share/applications/") + kAppId + ".desktop");
    ASSERT_TRUE(fs::exists(desktop));
    // The validator must be on the PATH: if the shell can't find it, the status is nonzero and the
    // check fails with the shell's message from the log.
    const std::string validate =
        "desktop-file-validate '" + desktop + "' > '" + cwd_.File("v.log") + "' 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << ReadFile(cwd_.File("v.log"));
    // Launchers look an icon up by this name in the icon theme, so it has to match the stem of the
    // icon files checked below.
    EXPECT_NE(ReadFile(desktop).find("Icon=" + std::string(kAppId)), std::string::npos);
    EXPECT_TRUE(fs::exists(Prefixed(std::string("share/metainfo/") + kAppId + ".metainfo.xml")));
    EXPECT_TRUE(fs::exists(Prefixed(std::string("share/icons/hicolor/scalable/apps/") + kAppId + ".svg")));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const std::string png =
            Prefixed("share/icons/hicolor/" + side + "x" + side + "/apps/" + std::string(kAppId) + ".png");
        // Reads the real pixel size, so an image filed under the wrong size folder fails, as does
        // a missing one.
        EXPECT_EQ(PngSize(png), std::make_pair(size, size));
    }
}
