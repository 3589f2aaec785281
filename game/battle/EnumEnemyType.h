/*
 * Gives three enemy kinds fixed numbers; ToString returns the matching name, or "?" for a value
 * outside the three.
 */
#pragma once
#include <string_view>

namespace game {

enum class EnumEnemyType : int { Simple = 0, Strong = 1, BOSS = 2 };

constexpr std::string_view ToString(EnumEnemyType t) {
    switch (t) {
        case EnumEnemyType::Simple:
            return "Simple";
        case EnumEnemyType::Strong:
            return "Strong";
        case EnumEnemyType::BOSS:
            return "BOSS";
    }
    return "?";
}

}  // namespace game
