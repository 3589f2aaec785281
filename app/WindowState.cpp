/*
 * Keeps the window's placement in a small JSON file. Loading parses the text, has Problem check
 * all the fields and only then copies them, so a bad file never leaves the settings half filled.
 * Saving writes a neighbouring temporary file and renames it over the real one.
 */
#include "app/WindowState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace app {

namespace {
// The size message in Problem spells out 200 and 16384, so change it together with these.
constexpr long long kMinSide = 200, kMaxSide = 16384, kMaxPosition = 100000;

// The problem with j, or empty when it is a good window state.
std::string Problem(const nlohmann::json& j) {
    if (!j.is_object()) return "it is not a JSON object";
    for (const char* key : {"width", "height"}) {
        auto it = j.find(key);
        if (it == j.end()) return std::string("'") + key + "' is missing";
        // The type test comes first because get would throw on a string. A fraction such as 540.5
        // is refused too.
        if (!it->is_number_integer() || it->get<long long>() < kMinSide || it->get<long long>() > kMaxSide)
            return std::string("'") + key + "' is " + it->dump() + ", not a size from 200 to 16384";
    }
    for (const char* key : {"x", "y"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_number_integer() || std::llabs(it->get<long long>()) > kMaxPosition)
            return std::string("'") + key + "' is " + it->dump() + ", not a screen position";
    }
    if (auto it = j.find("fullscreen"); it != j.end() && !it->is_boolean())
        return "'fullscreen' is " + it->dump() + ", not true or false";
    return {};
}
}  // namespace

std::string WindowStatePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "window.json").string();
}

engine::WindowSettings LoadWindowState(const std::string& path) {
    engine::WindowSettings settings;
    std::ifstream in(path);
    if (!in) return settings;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text yields a discarded value, which Problem reports as not
    // being an object.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (const std::string problem = Problem(j); !problem.empty()) {
        engine::log::Warning("Window state " + path + " is ignored: " + problem +
                             "; the window opens as on a first run");
        return settings;
    }
    settings.width = j["width"].get<int>();
    settings.height = j["height"].get<int>();
    // A position needs both halves; x alone is ignored without a warning.
    if (j.contains("x") && j.contains("y")) {
        settings.x = j["x"].get<int>();
        settings.y = j["y"].get<int>();
    }
    settings.fullscreen = j.value("fullscreen", false);
    return settings;
}

bool SaveWindowState(const std::string& path, const engine::WindowPlacement& p) {
    const nlohmann::ordered_json j = {
        {"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    std::error_code ec;
    // A failure here is not checked, as opening the temporary file then fails and is reported
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump(2) << "\n";
        // Also catches a file that never opened, since the stream stays failed.
        if (!out.flush()) {
            engine::log::Warning("Window state " + path + " cannot be written");
            std::remove(temp.c_str());
            return false;
        }
    }
    // The inner block has closed the stream by now, so the complete file is moved into place.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        engine::log::Warning("Window state " + path + " cannot be written: " + ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace app
