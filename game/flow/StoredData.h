#pragma once
// The one structured record saved as a whole, as JSON under "StoredData".
// JSON keys are the field names, written in declaration order.
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct StoredData {
    float dataVersion = 0.f;
    float trackVolumeInPercent = 100.f;
    float soundsVolumeInPercent = 100.f;
    int completeLevelsCount = 0;

    std::string ToJson() const;
    // nullopt (with the reason in *error) when text is not such a record. A
    // field that is absent keeps its zero value, as a plain record reader
    // would; a field of the wrong type makes the whole text unreadable.
    static std::optional<StoredData> FromJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace game
