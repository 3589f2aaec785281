#pragma once
// The ads, sharing and level-count values of assets/ads.json: how the
// simulated network answers, our own development values for the ads client
// (test device ids, the request keyword), the store page and the level
// counting. Credentials never live here.
#include <string>
#include <vector>

#include "engine/services/AdNetworkConfig.h"

namespace game {

struct AdsSettings {
    engine::AdNetworkConfig network;
    std::vector<std::string> testDeviceIds;
    std::string requestKeyword;
    // The store page: storeUrl (https) + "?id=" + the URL-encoded packageId.
    std::string storeUrl;
    std::string packageId;
    // LevelStats' editor values.
    std::string difficulty;
    bool levelBasedGame = true;
    bool sessionBasedGame = true;
};

}  // namespace game
