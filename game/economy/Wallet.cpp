/*
 * Moves the wallet between memory and the store and derives prices from the upgrade levels.
 * Loading and saving touch only money and levels, never prices, so RecalculatePrices has to follow
 * LoadPlayer or a level change before prices are compared or shown.
 */
#include "game/economy/Wallet.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/flow/ProgressKeys.h"

namespace game {

namespace {
int ReadNonNegative(engine::KeyValueStore& store, const IntKey& key) {
    const int value = key.Read(store);
    if (value >= 0) return value;
    engine::log::Warning("Stored \"" + std::string(key.name) + "\" is " + std::to_string(value) +
                         ", below 0; reading it as 0");
    return 0;
}
}  // namespace

void Wallet::LoadPlayer() {
    engine::KeyValueStore& store = GetScene().Store();
    if (keys::PlayerSaved.Read(store) != -1) return;
    moneysCount = ReadNonNegative(store, keys::MoneysCount);
    currentIncomeLevel = ReadNonNegative(store, keys::CurrentIncomeLevel);
    currentPowerLevel = ReadNonNegative(store, keys::CurrentPowerLevel);
    currentBuyPlusOneLevel = ReadNonNegative(store, keys::CurrentBuyPlusOneLevel);
}

void Wallet::SavePlayer() {
    engine::KeyValueStore& store = GetScene().Store();
    engine::StoreGroup group(store);
    keys::PlayerSaved.Write(store, -1);
    keys::MoneysCount.Write(store, moneysCount);
    keys::CurrentIncomeLevel.Write(store, currentIncomeLevel);
    keys::CurrentPowerLevel.Write(store, currentPowerLevel);
    keys::CurrentBuyPlusOneLevel.Write(store, currentBuyPlusOneLevel);
    group.Commit();
}

void Wallet::RecalculatePrices() {
    currentPowerPrice = PriceFor(currentPowerLevel);
    currentIncomePrice = PriceFor(currentIncomeLevel);
    currentBuyPlusOnePrice = PriceFor(currentBuyPlusOneLevel);
}

// With basePrice 100, level 0 costs 100 and level 2 costs 300. Both factors fit in 32 bits, so the
// 64-bit product cannot overflow.
std::int64_t Wallet::PriceFor(int level) const {
    // Never free, whatever was set in code: the assets already ask for 1 or more.
    return static_cast<std::int64_t>(std::max(basePrice, 1)) * (static_cast<std::int64_t>(level) + 1);
}

// The sum is formed in 64 bits before clamping: 2147483600 plus 100 becomes 2147483647, and 30
// minus 50 becomes 0.
void Wallet::AddMoney(std::int64_t amount) {
    moneysCount = static_cast<int>(std::clamp<std::int64_t>(moneysCount + amount, 0, kMaxAmount));
}

// A price equal to kMaxAmount still prints as a number, since the wallet can hold exactly that
// much.
std::string Wallet::PriceText(std::int64_t price) {
    return price > kMaxAmount ? std::string("MAX") : std::to_string(price);
}

}  // namespace game
