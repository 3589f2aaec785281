#pragma once
#include <string>

#include "content/BonusTemplates.h"
#include "content/EnemyTemplates.h"
#include "content/PropTemplates.h"
#include "content/TrapTemplates.h"
#include "engine/core/Template.h"

namespace content {

// The templates a level may name.
struct LevelCatalogue {
    TemplateTable traps;
    BonusTable bonuses;
    EnemyTable enemies;
    PropTables props;
};

// What a level file says about itself, for listings and checks.
struct LevelSummary {
    int difficulty = 1;
    float courseLength = 0.f;
    int enemies = 0;
    int traps = 0;
    int bonuses = 0;
    int bonusUnits = 0;
};

// Reads a level file and returns the template that builds it. Schema:
//   { "difficulty": 1..10, "courseLength": L, "courseWidth": W,
//     "squadStart": [x,y,z],
//     "battlePlace": { "position", "triggerSize", "triggerCenter" },
//     "traps" | "bonuses" | "props" | "enemies" | "arrestVagons":
//       [ { "template": name, "position": [x,y,z], "euler": [x,y,z] } ] }
// The course runs from z 0 to z -L, x within +-W/2; everything placed lies
// on it. The bonuses add at most 15 units in all; a melee enemy's list
// index must be below 24 (the battle grid's points). An unknown template
// name is an error naming the file, the entry, "template" and the name.
// Built: the level root with LevelRefs, "Course" (the road's looks from
// behind the board to past the battle place, and "CourseGround": colliders
// on layer "Ground" under the road and the grass beside it, leaving out what
// the battle place's floor covers), the squad parent
// "CharactersParent" with a kinematic body, and one group per list.
engine::TemplateRef LoadLevelTemplate(const std::string& path, const std::string& displayName,
                                      const std::string& name, const LevelCatalogue& catalogue,
                                      LevelSummary* summary = nullptr);

}  // namespace content
