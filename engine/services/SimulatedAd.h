#pragma once
// One loaded ad of the simulated network and the events a real ad raises.
// All events are raised on the main thread, inside AdNetwork's calls.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
const char* ToString(AdFormat format);

struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

class SimulatedAd {
public:
    SimulatedAd(AdFormat f, std::string unitId, std::optional<std::string> source)
        : format(f), unit(std::move(unitId)), adSourceName(std::move(source)) {}

    const AdFormat format;
    const std::string unit;
    // The response information's ad-source name; none: the ad came without
    // response information.
    const std::optional<std::string> adSourceName;

    Event<> opened;
    Event<> closed;
    Event<> impression;
    Event<> clicked;
    Event<std::string> failedToShow;
    Event<AdValue> paid;
    Event<int> rewardEarned;  // rewarded ads, before closed

    bool shown = false;  // a shown ad cannot be shown again
};

}  // namespace engine
