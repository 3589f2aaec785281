#pragma once
// The paved ground of a battle place: one slab under the whole battle grid
// (6 x 4 points, 2 apart, from the battle place toward +x and +z) and every
// given stand point (enemies, their places in front of the grid, wagons),
// with a margin, so that fighters walking on the grid or beside the road
// keep ground under their feet. Its top is level with the road; its look sits
// a hair above the road and the road's edge lines so they never flicker.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace content {

// The slab's extent in x and z (y is its top), in the level root's frame,
// from the battle place and the stand points in that frame.
struct BattleGroundArea {
    engine::Vec3 lo{0.f}, hi{0.f};
};
BattleGroundArea BattleGroundAreaOf(const engine::Vec3& battlePlace,
                                    const std::vector<engine::Vec3>& standPoints);

// Adds the slab covering area under level.
void BuildBattleGround(engine::Object& level, const BattleGroundArea& area);

// The battle grid's points from a battle place, in queue order.
std::vector<engine::Vec3> BattleGridPoints(const engine::Vec3& battlePlace);

}  // namespace content
