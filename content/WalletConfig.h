#pragma once
// The starting wallet and the price and reward units, from game.json's
// optional "wallet" object:
//   "wallet": { "moneysCount": 100, "currentIncomeLevel": 0,
//               "currentPowerLevel": 0, "currentBuyPlusOneLevel": 0,
//               "basePrice": 100, "baseRevard": 500 }
// Every field is optional (the values above when absent). Amounts and levels
// are 0 or more, basePrice at least 1.
#include <nlohmann/json.hpp>
#include <string>

namespace content {

class JsonReader;

struct WalletConfig {
    int moneysCount = 100;
    int currentIncomeLevel = 0;
    int currentPowerLevel = 0;
    int currentBuyPlusOneLevel = 0;
    int basePrice = 100;
    int baseRevard = 500;
};

// Reads top's "wallet" (AssetError naming file, entry, field and value).
WalletConfig ReadWalletConfig(JsonReader& top);

}  // namespace content
