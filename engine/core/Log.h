#pragma once
// The game's log: information, warning and error, on spdlog. Lines go to the
// console (standard error, so that command output on standard output stays
// clean) and to every LogCapture alive at the time, which is how tests read
// what was logged.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);
// Console output at or above this level (captures always see everything).
void SetConsoleLevel(LogLevel level);
void SetConsoleEnabled(bool enabled);

// Every line from now on also goes to path, a file of at most maxBytes; the
// previous runs' files are kept beside it as path.1 ... path.<keep> (each
// opening starts a fresh file). False with *error when it cannot be opened;
// the console and captures carry on either way.
bool OpenFile(const std::string& path, std::size_t maxBytes, std::size_t keep, std::string* error);
void CloseFile();
// In the file only: every occurrence of text that ends a path step (text
// followed by '/' or the line's end) is written as replacement
// (the player's home folder as "~", so that a log sent with a bug report
// carries no user name).
void HideInFile(const std::string& text, const std::string& replacement);
}  // namespace log

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records every line logged while it is alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    // Index of the first entry containing text at or after from, or -1.
    int Find(std::string_view text, int from = 0) const;
    void Clear() { entries_.clear(); }

private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
