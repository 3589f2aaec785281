#pragma once
// The battle's logic and the squad's health and death, added to a game scene
// that already holds the level flow and the squad holder ("Characters").
//
// BuildBattleLogic adds, in one building call:
//   - "Fight", a root object: FightFeature, FightLogic,
//     LevelBattlePositionLogic, CharactersFightLogic, EnemyLogic,
//     EnemyDeathLogic, EnemyArrestLogic, then the fight's look;
//   - "CharactersHealth", a root object: CharacterDamageLogic and
//     DestroyCharacterLogic;
//   - on the squad holder: CharactersMathLogic (it answers the squad's
//     health query from its own object).
// Without a squad holder the health query is left out, with a warning.
namespace engine {
class Scene;
}

namespace content {

void BuildBattleLogic(engine::Scene& scene);

}  // namespace content
