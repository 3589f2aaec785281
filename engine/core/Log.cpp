/*
 * Sends each log message to the console, to an optional rotating file and to the live LogCapture
 * objects. Info, Warning and Error all end in Write, which reads one process-wide LogState that
 * the setters, OpenFile and the captures change. The file's copy of a line first passes through
 * ForFile, which replaces a chosen text.
 */
#include "engine/core/Log.h"

#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {

namespace {
struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    std::shared_ptr<spdlog::logger> file;  // the log file, when one is open
    std::string hidden, hiddenAs;          // replaced in the file's lines
};

// With hidden "/home/al" and hiddenAs "~", "open /home/al/x" becomes "open ~/x". An empty hidden
// must return early: find would match it at the same position again and again, and the loop would
// not end.
std::string ForFile(const LogState& s, std::string_view message) {
    std::string line(message);
    if (s.hidden.empty()) return line;
    // Whole path steps only: "/home/al" is not hidden in "/home/alice".
    for (std::size_t at = line.find(s.hidden); at != std::string::npos;) {
        const std::size_t end = at + s.hidden.size();
        if (end < line.size() && line[end] != '/') {
            at = line.find(s.hidden, end);
            continue;
        }
        line.replace(at, s.hidden.size(), s.hiddenAs);
        // Continues behind the inserted text, so a replacement that itself contains the hidden
        // text is not replaced again.
        at = line.find(s.hidden, at + s.hiddenAs.size());
    }
    return line;
}

// Built on the first call, so logging works however early it starts. The initialiser runs once,
// which matters because spdlog refuses a second registered logger of the same name.
LogState& State() {
    // The process-wide log sink, like the console it writes to.
    static LogState state = [] {
        LogState s;
        s.console = spdlog::stderr_color_mt("merge-patrol");
        s.console->set_pattern("[%l] %v");
        s.console->set_level(spdlog::level::info);
        return s;
    }();
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

namespace log {
void Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // A line may come from a start-up helper thread (the store opening
    // beside the window): one line at a time, captures included.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    // The message goes in as an argument to "{}", so braces inside it are printed and not read as
    // format fields.
    if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", message);
    if (s.file) s.file->log(ToSpd(level), "{}", ForFile(s, message));
    for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(message)});
}
void Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void SetConsoleLevel(LogLevel level) {
    State().console->set_level(ToSpd(level));
}
void SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}
// The old file is closed before the new one is tried, so after a failure no file is open and Write
// skips that step.
bool OpenFile(const std::string& path, std::size_t maxBytes, std::size_t keep, std::string* error) {
    CloseFile();
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keep, true);
        // Constructed directly rather than through spdlog's registry, so opening a file again can
        // reuse the name.
        auto file = std::make_shared<spdlog::logger>("merge-patrol-file", sink);
        file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        file->set_level(spdlog::level::info);
        // A crash report needs the lines up to the crash.
        file->flush_on(spdlog::level::info);
        State().file = std::move(file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        // error may be null when the caller does not want the reason.
        if (error) *error = e.what();
        return false;
    }
}
void HideInFile(const std::string& text, const std::string& replacement) {
    State().hidden = text;
    State().hiddenAs = replacement;
}
void CloseFile() {
    if (State().file) State().file->flush();
    State().file.reset();
}
}  // namespace log

// The list holds this object's address, so a capture has to stay where it was made; its destructor
// takes the address out again before Write could use it.
LogCapture::LogCapture() {
    State().captures.push_back(this);
}
LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}
bool LogCapture::Contains(std::string_view text) const {
    return Find(text) >= 0;
}
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.message.find(text) != std::string::npos;
    }));
}
// A negative from counts as 0, and one past the last entry gives -1. With entries "a", "b", "ab",
// Find("b", 2) returns 2.
int LogCapture::Find(std::string_view text, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(entries_.size()); ++i)
        if (entries_[i].message.find(text) != std::string::npos) return i;
    return -1;
}

}  // namespace engine
