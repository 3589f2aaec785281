#pragma once
// The run and the bonuses in the game scene (called from BuildGameScene,
// inside its building call):
//   - "CharactersRunning" at the origin: CharactersRunningLogic (its position
//     is the reference point of the squad's scripted start);
//   - "Bonus": BonusFeature and BonusLogic;
//   - the physics rule that the bonuses' layer meets the units' layer only:
//     a trap's arm, a barrel, an enemy or a dead unit's limbs never take or
//     wipe a gate.
// Each level's squad parent gets its CharactersParentBounder from the level
// template.
namespace engine {
class Scene;
}

namespace content {

void BuildRunAndBonuses(engine::Scene& scene);

}  // namespace content
