#pragma once
// ads.json: how the simulated ad network answers, our development values
// for the ads client, the store page of the rate button and the level
// counting.
//
//   "network":    {"fill": "fill" | "nofill" | "error" | "showfail",
//                  "loadSeconds" (0..60), "paidMicros" (0 or more),
//                  "currency" (three letters), "responseInfo",
//                  "adSourceName", "errorMessage", "showErrorMessage",
//                  "rewardAmount" (0 or more)};
//   "client":     {"testDeviceIds": [...], "requestKeyword"};
//   "store":      {"storeUrl" (https), "packageId"};
//   "levelStats": {"difficulty", "Level_Based_Game", "Session_Based_Game"}.
#include <string>

#include "game/integration/AdsSettings.h"

namespace content {

game::AdsSettings LoadAds(const std::string& root);

}  // namespace content
