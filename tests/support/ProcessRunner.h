#pragma once
// Runs the game binary as a real process, for end-to-end checks of the
// command line, exit statuses and what survives between launches.
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitStatus = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// env: variables set in the game's process only (test hooks).
ProcessResult RunGame(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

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
