/*
 * Keeps each appended line in memory first, then writes it to the journal file as long as a path
 * is set and no write has failed.
 */
#include "engine/services/EventJournal.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

EventJournal::EventJournal(std::string path) : path_(std::move(path)) {}

void EventJournal::Append(const nlohmann::ordered_json& line) {
    lines_.push_back(line);
    if (!path_.empty() && !failed_) Write(line.dump() + "\n");
}

void EventJournal::Write(const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path_, ec);
    // A file of size 0 is never moved aside, so a text longer than the limit still goes into the
    // empty file.
    if (!ec && size + text.size() > kRotateBytes && size > 0) {
        fs::rename(path_, path_ + ".1", ec);
        // When the rename fails the full file is dropped, which keeps the limit.
        if (ec) fs::remove(path_, ec);
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    if (!out) {
        failed_ = true;
        log::Warning("Service events: cannot write " + path_ + "; kept in memory only");
    }
}

}  // namespace engine
