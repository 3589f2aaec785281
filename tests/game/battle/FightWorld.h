/*
 * Sets up a fight by hand, so that a test can choose each fighter's place, weapon and health and
 * raise hits and level events directly. The constructor builds the features, adds the battle logic
 * over them and runs one frame, which leaves the flow in the lobby. AddUnit and AddEnemy then fill
 * the lists that the logic works on; the enemy list is shared by the level and the enemy feature.
 * An enemy's position in that list also picks its melee place, so the order of the AddEnemy calls
 * matters.
 */
#pragma once
// A small battle scene without content files: the level flow's features, the
// squad and enemy features, the battle logic and the squad's health logic,
// one level object with its battle place, and hand-placed units and enemies
// (kinematic bodies, the four animator flags, a right hand). Without a
// physics world bodies are placed where the logic moves them. Tests place
// the fighters, then Begin() lays the grid and starts the fight.
#include <memory>
#include <string>
#include <vector>

#include "content/BattleLogicBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/CharactersFightLogic.h"
#include "game/battle/EnemyDeathLogic.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/EnemyLogic.h"
#include "game/battle/FightFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharactersFeature.h"
#include "support/TestWorld.h"

namespace battle_test {

using game::EnumWeaponType;

// Makes a new settings object on each call, so changing one fighter's weapon does not touch
// another's. every is the time in seconds between attacks, and a hitProbability of 100 makes each
// shot hit.
inline game::WeaponSettingsRef Weapon(EnumWeaponType type, float damage, float reach, float every,
                                      int hitProbability) {
    auto w = std::make_shared<game::WeaponSettings>();
    w->name = "test";
    w->weaponType = type;
    w->damage = damage;
    w->maxAttackDistance = reach;
    w->attackFrequency = every;
    w->hitProbability = hitProbability;
    return w;
}

// An enemy weapon that reaches everything and never fires within a test.
inline game::WeaponSettingsRef Idle() {
    // The damage of 0 matters too: should a shot be fired after all, it would take no health.
    return Weapon(EnumWeaponType::Pistol, 0.f, 1000.f, 1000.f, 0);
}

// Owns the scene through its base class; the pointers below only refer to objects in that scene
// and are good as long as those objects live.
class FightWorld : public testing_support::TestWorld {
public:
    static constexpr float kSpeed = 6.f;
    static constexpr float kChangeDistance = 0.3f;

    // battlePlace is the corner from which the grid is laid, and trailFrames sets how many frames
    // a bullet trail gets.
    explicit FightWorld(engine::Vec3 battlePlace = {0.f, 0.f, -20.f}, int trailFrames = 3) {
        game::GameSettings settings{};
        settings.charactersSpeed = kSpeed;
        settings.charactersSlideSensitivity = 0.02f;
        settings.characterMovingSmooth = 10.f;
        settings.charactersLookAtLerpCoeff = 8.f;
        settings.attackLogicChangeDistance = kChangeDistance;
        settings.squadCenterBounds = {-3.f, 3.f};
        settings.distanceToGather = 1.f;
        settings.squadLookForwardOffset = 2.f;
        scene.BeginBuild();
        scene.CreateObject("Settings").AddComponent<game::_GameSettings>(settings);
        squad = &scene.CreateObject("Characters").AddComponent<game::CharactersFeature>();
        // Dead units of Tier_3 and above go into the save list, lower ones are dropped; the tests
        // on deaths rely on this value.
        squad->savedTier = 3;
        // The frame count is captured by value, so the template stays usable after the
        // constructor's argument is gone.
        squad->trailPrefab = engine::MakeTemplate("Trail", [trailFrames](engine::Object& o) {
            o.AddComponent<game::BulletTrail>().frameCount = trailFrames;
            o.AddChild("Streak").SetLocalPosition({0.f, 0.f, -0.5f});
        });
        enemies = &scene.CreateObject("Enemies").AddComponent<game::EnemyFeature>();
        levels = &scene.CreateObject("Levels").AddComponent<game::LevelsFeature>();
        engine::Object& root = scene.CreateObject("Level");
        level = &root.AddComponent<game::LevelRefs>();
        engine::Object& place = root.AddChild("BattlePlace");
        place.SetPosition(battlePlace);
        level->battlePlaceTransform = &place;
        level->charactersParent = &root.AddChild("CharactersParent");
        scene.EndBuild();
        // Comes after the features are in the scene, and before the three lookups below, which
        // find objects that this call creates.
        content::BuildBattleLogic(scene);
        fight = scene.FindObjectOfType<game::FightFeature>();
        squadSide = scene.FindObjectOfType<game::CharactersFightLogic>();
        enemySide = scene.FindObjectOfType<game::EnemyLogic>();
        // No level is loaded here, so the current level is set by hand.
        levels->currentLevel = level;
        // Both now refer to one list: an enemy added through the level is seen by the feature, and
        // a defeat there shortens the level's list too.
        enemies->enemies = level->enemies;
        Step();  // the flow's first frame: Lobby
    }

    // The default health of 100 and Tier_1 suit tests that only need a target. The name is "u" and
    // the present squad size, so names can repeat if units are added after a death.
    game::CharacterRefs& AddUnit(const engine::Vec3& at, game::WeaponSettingsRef weapon, float health = 100.f,
                                 game::EnumCharacterType tier = game::EnumCharacterType::Tier_1) {
        engine::Object& o =
            scene.CreateObject("u" + std::to_string(squad->characters.size()), level->charactersParent.Get());
        o.SetPosition(at);
        auto& refs = o.AddComponent<game::CharacterRefs>();
        refs.characterType = tier;
        refs.health = health;
        refs.weapon = std::move(weapon);
        Equip(o, refs);
        // Only a Tier_6 unit gets a bike; for the others the reference stays unset.
        if (tier == game::EnumCharacterType::Tier_6) refs.bike = &o.AddChild("Bike");
        squad->characters.emplace_back(&refs);
        return refs;
    }

    // The first enemy is "e0", the next "e1", and the number equals its list index as long as none
    // has been defeated; the defeat test reads these names from its tape.
    game::EnemyRefs& AddEnemy(const engine::Vec3& at, game::WeaponSettingsRef weapon, float health = 50.f) {
        engine::Object& o =
            scene.CreateObject("e" + std::to_string(level->enemies->size()), &level->GetObject());
        o.SetPosition(at);
        auto& refs = o.AddComponent<game::EnemyRefs>();
        refs.health = health;
        refs.weapon = std::move(weapon);
        Equip(o, refs);
        level->enemies->emplace_back(&refs);
        return refs;
    }

    // The level is loaded (the grid laid), then the fight starts.
    void Begin() {
        // The grid has to exist before the fight starts, because the melee places are read from it
        // by index.
        levels->OnLevelLoadedAndInit.Raise();
        levels->ChangeState(game::EnumLevelState::Running);
        fight->OnFightBeginned.Raise();
    }

    // Scene time in seconds, which moves with the steps and not with the real clock, so expected
    // times can be worked out from frame counts.
    double Now() const { return scene.GetTime().time; }

    // Collects the log lines of this world, so tests can ask for messages such as "BlockTrigger".
    engine::LogCapture log;
    game::CharactersFeature* squad = nullptr;
    game::EnemyFeature* enemies = nullptr;
    game::LevelsFeature* levels = nullptr;
    game::LevelRefs* level = nullptr;
    game::FightFeature* fight = nullptr;
    game::CharactersFightLogic* squadSide = nullptr;
    game::EnemyLogic* enemySide = nullptr;

private:
    // A template because CharacterRefs and EnemyRefs are separate types that share these member
    // names.
    template <class Refs>
    static void Equip(engine::Object& o, Refs& refs) {
        auto& body = o.AddComponent<engine::RigidBody>();
        // Tests that need real contacts switch this off again for their bodies.
        body.SetKinematic(true);
        refs.rigidBody = &body;
        auto& animator = o.AddComponent<engine::Animator>();
        // All four start as false, so a flag that reads true later was set by the logic.
        for (const char* f : {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"})
            animator.DeclareBool(f, false);
        refs.animator = &animator;
        refs.rightHAnd = &o.AddChild("RightHand");
    }
};

}  // namespace battle_test
