/*
 * Converts the record to JSON text and back. Reading builds a fresh record and hands it out only
 * when every field present has the right type, so a caller never sees a half-read one.
 */
#include "game/flow/StoredData.h"

#include <nlohmann/json.hpp>

namespace game {

std::string StoredData::ToJson() const {
    // The ordered variant keeps insertion order; the plain json type would sort the keys by name.
    nlohmann::ordered_json j;
    j["dataVersion"] = dataVersion;
    j["trackVolumeInPercent"] = trackVolumeInPercent;
    j["soundsVolumeInPercent"] = soundsVolumeInPercent;
    j["completeLevelsCount"] = completeLevelsCount;
    return j.dump();
}

std::optional<StoredData> StoredData::FromJson(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<StoredData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // With exceptions turned off, bad text comes back as a discarded value, which the next line
    // tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("not a JSON object");
    StoredData d;
    // Clears the member defaults: without this an absent volume would read as 100 instead of 0.
    d.dataVersion = 0.f;
    d.trackVolumeInPercent = 0.f;
    d.soundsVolumeInPercent = 0.f;
    d.completeLevelsCount = 0;
    // True means "absent or read"; false is kept for a wrong type. Whole numbers count too, so 80
    // reads as 80.0.
    auto number = [&](const char* key, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return false;
        out = it->get<float>();
        return true;
    };
    if (!number("dataVersion", d.dataVersion)) return fail("\"dataVersion\" is not a number");
    if (!number("trackVolumeInPercent", d.trackVolumeInPercent))
        return fail("\"trackVolumeInPercent\" is not a number");
    if (!number("soundsVolumeInPercent", d.soundsVolumeInPercent))
        return fail("\"soundsVolumeInPercent\" is not a number");
    if (auto it = j.find("completeLevelsCount"); it != j.end()) {
        // Stricter than the float fields: 3 is accepted, 3.0 and "3" are not.
        if (!it->is_number_integer()) return fail("\"completeLevelsCount\" is not an integer");
        d.completeLevelsCount = it->get<int>();
    }
    return d;
}

}  // namespace game
