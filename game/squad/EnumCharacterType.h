#pragma once

namespace game {

// The unit tier. The value indexes the body templates and is what the saved
// squad stores.
enum class EnumCharacterType : int { Tier_1 = 0, Tier_2, Tier_3, Tier_4, Tier_5, Tier_6, Tier_7 };

inline constexpr int kTierCount = 7;
inline constexpr EnumCharacterType kTopTier = EnumCharacterType::Tier_7;

inline bool IsValidTier(int value) {
    return value >= 0 && value < kTierCount;
}

}  // namespace game
