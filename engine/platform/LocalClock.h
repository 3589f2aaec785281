#pragma once
// The local time of day as the game reads it: the seconds of the current
// minute (0..59). A developer switch can pin the reading, so that anything
// keyed on it (a registration window, say) can be tested at a chosen second.
#include <ctime>
#include <optional>

#include "engine/core/EngineSystem.h"

namespace engine {

class LocalClock : public EngineSystem {
public:
    explicit LocalClock(std::optional<int> pinnedSeconds = std::nullopt) : pinned_(pinnedSeconds) {}

    int Seconds() const {
        if (pinned_) return *pinned_;
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as 59
    }
    bool Pinned() const { return pinned_.has_value(); }

private:
    std::optional<int> pinned_;
};

}  // namespace engine
