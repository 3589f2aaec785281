#pragma once
#include <map>
#include <string>

#include "content/SkeletonDesc.h"
#include "content/WeaponLoader.h"
#include "engine/core/Template.h"
#include "game/battle/EnumEnemyType.h"

namespace content {

struct EnemyAsset {
    engine::TemplateRef prefab;
    game::EnumEnemyType enemyType = game::EnumEnemyType::Simple;
    bool melee = false;  // melee enemies need a battle-grid point (list index below 24)
};
using EnemyTable = std::map<std::string, EnemyAsset>;

// enemies.json:
//   "palette": { role: "#RRGGBB" }, "marks": { name: { "bone", "parts" } },
//   "enemies": { "<name>": { "enemyType": "Simple|Strong|BOSS", "health",
//     "weapon", "skeleton", "marks": [names], "palette": { overrides },
//     "scale", "enemyCollision": bool (default: melee weapon) } }
EnemyTable LoadEnemies(const std::string& root, const SkeletonTable& skeletons, const WeaponTable& weapons);

}  // namespace content
