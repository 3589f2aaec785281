/*
 * Converts AdFill values to words and back through kNames, which is indexed by enum value and must
 * keep the enum's order.
 */
#include "engine/services/AdNetworkConfig.h"

namespace engine {

namespace {
constexpr const char* kNames[] = {"fill", "nofill", "error", "showfail"};
}

const char* ToString(AdFill fill) {
    return kNames[static_cast<int>(fill)];
}

std::optional<AdFill> AdFillFromString(const std::string& text) {
    for (int i = 0; i < 4; ++i)
        if (text == kNames[i]) return static_cast<AdFill>(i);
    return std::nullopt;
}

}  // namespace engine
