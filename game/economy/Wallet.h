#pragma once
// The player's money, the three upgrade levels and their prices, kept in the
// progress store.
//
// Prices: basePrice x (level + 1), computed in 64 bits. A price past the
// largest 32-bit amount can never be paid (money never exceeds it): the shop
// shows it as "MAX" and refuses the purchase.
//
// Reading the store: "PlayerSaved" -1 marks a saved wallet; any other value
// leaves the editor's starting wallet. A negative stored amount or level
// (a damaged store) reads as 0 with a warning, so money is never negative
// and no price is ever zero or below.
//
// Writing: SavePlayer writes the marker and the four values as one store
// group, so a purchase or a reward is kept whole or not at all.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class Wallet : public engine::Component {
public:
    static constexpr std::int64_t kMaxAmount = 2147483647;

    int moneysCount = 100;
    int currentIncomeLevel = 0;
    int currentPowerLevel = 0;
    int currentBuyPlusOneLevel = 0;
    std::int64_t currentPowerPrice = 100;
    std::int64_t currentIncomePrice = 100;
    std::int64_t currentBuyPlusOnePrice = 100;
    int basePrice = 100;   // at least 1 (checked when the assets are read)
    int baseRevard = 500;  // at least 0

    void LoadPlayer();
    void SavePlayer();
    void RecalculatePrices();

    // basePrice x (level + 1), in 64 bits.
    std::int64_t PriceFor(int level) const;
    // Adds amount (may be negative), keeping money within [0, kMaxAmount].
    void AddMoney(std::int64_t amount);
    // A price's text: the decimal amount, or "MAX" when it can never be paid.
    static std::string PriceText(std::int64_t price);
};

}  // namespace game
