/*
 * Starts from the defaults written in WalletConfig and lets the fields present in "wallet" replace
 * them one by one, so the defaults stand in one place only.
 */
#include "content/WalletConfig.h"

#include "content/JsonReader.h"

namespace content {

WalletConfig ReadWalletConfig(JsonReader& top) {
    WalletConfig c;
    const Json* object = top.OptObject("wallet");
    // With no "wallet" object the defaults go back as they are. The caller still has to finish top
    // itself.
    if (!object) return c;
    JsonReader r(*object, top.File(), "wallet");
    // The largest 32-bit signed value, so the range checks in effect set only a lower limit.
    constexpr int kMax = 2147483647;
    c.moneysCount = r.OptInt("moneysCount", 0, kMax).value_or(c.moneysCount);
    c.currentIncomeLevel = r.OptInt("currentIncomeLevel", 0, kMax).value_or(c.currentIncomeLevel);
    c.currentPowerLevel = r.OptInt("currentPowerLevel", 0, kMax).value_or(c.currentPowerLevel);
    c.currentBuyPlusOneLevel = r.OptInt("currentBuyPlusOneLevel", 0, kMax).value_or(c.currentBuyPlusOneLevel);
    c.basePrice = r.OptInt("basePrice", 1, kMax).value_or(c.basePrice);
    c.baseRevard = r.OptInt("baseRevard", 0, kMax).value_or(c.baseRevard);
    r.Done();
    return c;
}

}  // namespace content
