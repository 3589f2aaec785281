#pragma once
// Runs the game binary as a real process, for end-to-end checks of the
// command line, exit statuses and what survives between launches.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitStatus = -1;  // -1 when killed by a signal
    int signal = 0;
    bool killedAtDeadline = false;  // still running at RunOptions::deadline
    double seconds = 0.0;           // from start to exit
    std::string out;
    std::string err;
};

// Who the game's process runs as (set in the child before it starts).
struct ProcessUser {
    uid_t uid;
    gid_t gid;
};

struct RunOptions {
    std::vector<std::pair<std::string, std::string>> env;  // set in the game's process only (test hooks)
    std::optional<ProcessUser> user;
    std::string workingDir;  // empty: the test's own
    std::string program;     // empty: the game binary of this build (MP_GAME_BINARY)
    // Sent once, this long after the start (0: none).
    int signal = 0;
    std::chrono::milliseconds signalAfter{0};
    // A run still going this long after the start is killed (SIGKILL).
    std::chrono::milliseconds deadline{std::chrono::minutes(4)};
};

ProcessResult RunGame(const std::vector<std::string>& args, const RunOptions& options);
// env: variables set in the game's process only (test hooks).
ProcessResult RunGame(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

// A user whose file rights are enforced, for checks of read-only files and
// folders: the current user, or "nobody" when the tests run as root (root's
// rights ignore file modes). nullopt, with the reason in *why, when nobody
// cannot be used (no such user, or it cannot run the game binary).
std::optional<ProcessUser> UserBoundByFileRights(std::string* why);

// A fresh empty folder under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace testing_support
