#pragma once
// How the simulated ad network answers (assets/ads.json, `--ads MODE`).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class AdFill {
    Fill = 0,      // every load brings an ad, every show shows it
    NoFill = 1,    // loads complete with neither error nor ad
    Error = 2,     // loads complete with an error
    ShowFail = 3,  // loads bring an ad that fails when shown
};

const char* ToString(AdFill fill);
std::optional<AdFill> AdFillFromString(const std::string& text);

struct AdNetworkConfig {
    AdFill fill = AdFill::Fill;
    float loadSeconds = 0.5f;  // game time from request to answer
    std::int64_t paidMicros = 15000;
    std::string currency = "USD";
    bool responseInfo = true;  // the loaded ad says which source filled it
    std::string adSourceName = "Simulated Network";
    std::string errorMessage = "Network error (simulated)";
    std::string showErrorMessage = "Ad failed to show (simulated)";
    int rewardAmount = 1;
};

}  // namespace engine
