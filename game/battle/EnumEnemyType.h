#pragma once

namespace game {

enum class EnumEnemyType : int { Simple = 0, Strong = 1, BOSS = 2 };

}  // namespace game
