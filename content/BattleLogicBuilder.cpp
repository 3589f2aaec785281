/*
 * Attaches the fight's and the squad's health components to three objects, two created here and
 * one looked up. The work sits between BeginBuild and EndBuild, so the components arrive as one
 * group. Nothing is returned; the one thing it needs from the existing scene is the
 * CharactersFeature it searches for.
 */
#include "content/BattleLogicBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/CharactersFightLogic.h"
#include "game/battle/EnemyArrestLogic.h"
#include "game/battle/EnemyDeathLogic.h"
#include "game/battle/EnemyLogic.h"
#include "game/battle/FightFeature.h"
#include "game/battle/FightLogic.h"
#include "game/battle/FightLook.h"
#include "game/battle/LevelBattlePositionLogic.h"
#include "game/squad/CharacterDamageLogic.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/CharactersMathLogic.h"
#include "game/squad/DestroyCharacterLogic.h"

namespace content {

void BuildBattleLogic(engine::Scene& scene) {
    scene.BeginBuild();
    engine::Object& fight = scene.CreateObject("Fight");
    fight.AddComponent<game::FightFeature>();
    fight.AddComponent<game::FightLogic>();
    fight.AddComponent<game::LevelBattlePositionLogic>();
    fight.AddComponent<game::CharactersFightLogic>();
    fight.AddComponent<game::EnemyLogic>();
    fight.AddComponent<game::EnemyDeathLogic>();
    fight.AddComponent<game::EnemyArrestLogic>();
    fight.AddComponent<game::FightLook>();

    engine::Object& health = scene.CreateObject("CharactersHealth");
    health.AddComponent<game::CharacterDamageLogic>();
    health.AddComponent<game::DestroyCharacterLogic>();

    // The holder is found by its component, not by its name. If it is absent, the two objects
    // above stay in place and control still reaches EndBuild, so the build is closed on both
    // branches.
    if (auto* squad = scene.FindObjectOfType<game::CharactersFeature>())
        squad->GetObject().AddComponent<game::CharactersMathLogic>();
    else
        engine::log::Warning("No squad holder in the scene: the squad's health query is left out");
    scene.EndBuild();
}

}  // namespace content
