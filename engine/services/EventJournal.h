#pragma once
// The record of what the game told its outside services: one JSON object a
// line, appended to events.jsonl in the data folder and kept in memory for
// the state dump and tests.
//
// Policy:
//  - a line is written (and flushed) when it is appended, so a crash loses
//    nothing already reported;
//  - when the file would pass kRotateBytes it is renamed to events.jsonl.1
//    (replacing an older one) and a new file is begun;
//  - no path (a test, a run whose data folder cannot be written): memory
//    only. A write that fails is one warning, then memory only;
//  - nothing that can carry a credential is ever a line's value: the
//    services record whether a credential was set, never its text.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class EventJournal {
public:
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

    explicit EventJournal(std::string path = {});

    void Append(const nlohmann::ordered_json& line);
    // Every line appended in this run, oldest first.
    const std::vector<nlohmann::ordered_json>& Lines() const { return lines_; }
    const std::string& Path() const { return path_; }

private:
    void Write(const std::string& text);

    std::string path_;
    bool failed_ = false;
    std::vector<nlohmann::ordered_json> lines_;
};

}  // namespace engine
