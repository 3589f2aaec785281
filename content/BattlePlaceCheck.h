#pragma once
// The battle place of one built level, checked as a player would meet it:
//  - every battle-grid point, every enemy and every melee enemy's place in
//    front of the grid stands on ground (a ray down meets the ground layer);
//  - all of them, and the enemies' heads, are inside the portrait fight shot
//    (the fight camera at its follow offset from where the squad's middle
//    comes to be: between the trigger and the grid's first row), clear of
//    the frame's outer 5 %;
//  - the battle trigger lies wholly on the squad's side of every grid point
//    and enemy place, so no fighter walking to them passes back into it.
// Each problem is one line on err naming the level; true when none.
#include <ostream>
#include <string>

#include "content/SceneLayout.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

bool CheckBattlePlace(engine::Scene& scene, engine::Object& level, const std::string& name,
                      const SceneLayout& layout, std::ostream& err);

}  // namespace content
