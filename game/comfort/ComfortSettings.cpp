/*
 * Reads and writes the comfort settings as a small JSON object. Loading starts from the defaults
 * and lets each key with a usable value replace its own field, so a bad value costs only that
 * field. Saving writes the whole set to a neighbouring file and then renames it into place. The
 * key names must match in both directions, or a saved choice is lost at the next load.
 */
#include "game/comfort/ComfortSettings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace {
// Only a JSON boolean is taken; a 1 or a quoted "true" is refused. The warning's "stays off" holds
// because the caller has reset the fields to their defaults, all false.
void ReadBool(const nlohmann::json& j, const std::string& path, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        engine::log::Warning("Settings file " + path + ": '" + key + "' is " + it->dump() +
                             ", not true or false; it stays off");
}

void ReadFrameCap(const nlohmann::json& j, const std::string& path, int& out) {
    auto it = j.find("frameCap");
    if (it == j.end()) return;
    // The range is tested as long long, so a number too large for int is refused rather than
    // narrowed. 60 passes; -1, 1001 and 60.0 (not an integer in JSON terms here) do not.
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 1000)
        out = it->get<int>();
    else
        engine::log::Warning("Settings file " + path + ": 'frameCap' is " + it->dump() +
                             ", not a frame rate from 0 to 1000; no cap");
}
}  // namespace

bool LoadComfortSettings(const std::string& path, ComfortSettings* out) {
    *out = ComfortSettings{};
    std::ifstream in(path);
    if (!in) return true;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed or empty text gives a discarded value, which is not an
    // object and so ends in the branch below.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        engine::log::Warning("Settings file " + path + " is not a JSON object; using the defaults");
        return false;
    }
    ReadBool(j, path, "tapToRun", out->tapToRun);
    ReadBool(j, path, "largerText", out->largerText);
    ReadBool(j, path, "reducedMotion", out->reducedMotion);
    ReadBool(j, path, "highContrast", out->highContrast);
    ReadFrameCap(j, path, out->frameCap);
    return true;
}

bool SaveComfortSettings(const std::string& path, const ComfortSettings& s) {
    // ordered_json keeps the keys in the order given here; the plain json type would sort them by
    // name.
    const nlohmann::ordered_json j = {{"tapToRun", s.tapToRun},
                                      {"largerText", s.largerText},
                                      {"reducedMotion", s.reducedMotion},
                                      {"highContrast", s.highContrast},
                                      {"frameCap", s.frameCap}};
    std::error_code ec;
    // The error is not checked here: if the folder is still missing, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".new";
    {
        // The enclosing block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream outFile(temp, std::ios::trunc);
        outFile << j.dump(2) << "\n";
        // Flushing brings out buffered write errors, such as a full disk, while the old file is
        // still untouched. A failed open is caught here too.
        if (!outFile.flush()) {
            engine::log::Warning("Settings file " + path + " cannot be written; the change lasts this run");
            std::remove(temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::log::Warning("Settings file " + path + " cannot be written (" + ec.message() +
                             "); the change lasts this run");
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace game
