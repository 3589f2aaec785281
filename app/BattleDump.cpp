// The battle's part of the state dump: per unit and per enemy their fight
// state (added to the entries of "roster" and "enemies", same order), and a
// "fight" summary.
#include <algorithm>

#include "app/StateDump.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/CharactersFightLogic.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/EnemyLogic.h"
#include "game/battle/FightTriggerCatcher.h"
#include "game/squad/CharactersFeature.h"

namespace app {

namespace {
// Turns a pointer into its position in the list, comparing identity rather than contents. The
// result is null both for a null item and for one that is not in the list, so callers can test
// is_number() to learn whether it was found.
template <class List, class T>
Json IndexIn(const List& list, const T* item) {
    if (!item) return nullptr;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return i;
    return nullptr;
}

// Gives null when the animator is gone. A parameter the animator does not have is left out rather
// than reported as false, so a reader can tell "not set" from "not there".
Json Flags(const engine::Weak<engine::Animator>& animator) {
    const engine::Animator* a = animator.Get();
    if (!a) return nullptr;
    Json flags = Json::object();
    for (const char* name : {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"})
        if (a->HasBool(name)) flags[name] = a->GetBool(name);
    flags["enabled"] = a->IsEnabled();
    return flags;
}

const char* MoveTypeName(game::EnemyRefs::MoveType t) {
    switch (t) {
        case game::EnemyRefs::MoveType::Move:
            return "Move";
        case game::EnemyRefs::MoveType::Attack:
            return "Attack";
        case game::EnemyRefs::MoveType::Another:
            return "Another";
    }
    // Reached only by a value outside the three enumerators, since each case returns.
    return "?";
}

// Extends entries that must already be in j: without a "roster" it does nothing, so the step that
// writes the roster has to run first.
void DumpUnits(const game::CharactersFeature& squad, const game::EnemyList& enemies, Json& j) {
    if (!j.contains("roster")) return;
    Json& roster = j["roster"];
    // Unit i belongs to roster entry i, so both lengths bound the loop. A null on either side is
    // skipped without shifting the later pairs.
    for (std::size_t i = 0; i < squad.characters.size() && i < roster.size(); ++i) {
        const game::CharacterRefs* unit = squad.characters[i].Get();
        if (!unit || roster[i].is_null()) continue;
        Json& e = roster[i];
        // The number is an index into the enemy list, and so also into the snapshot's "enemies"
        // array when that keeps the same order.
        e["target"] = IndexIn(enemies, unit->currentTarget.Get());
        e["inPreFightPosition"] = unit->inPreFightPosition;
        e["isFire"] = unit->isFire;
        e["isDancing"] = unit->isDancing;
        e["animator"] = Flags(unit->animator);
    }
}

// Mirror of DumpUnits for the other side: it needs "enemies" to be in j already and pairs by index
// in the same way. Here the target is an index into the squad's characters.
void DumpEnemyFight(const game::CharactersFeature* squad, const game::EnemyList& enemies, Json& j) {
    if (!j.contains("enemies")) return;
    Json& list = j["enemies"];
    for (std::size_t i = 0; i < enemies.size() && i < list.size(); ++i) {
        const game::EnemyRefs* enemy = enemies[i].Get();
        if (!enemy || list[i].is_null()) continue;
        Json& e = list[i];
        // The squad may be missing while enemies are still present; the target is then null and
        // the other fields are written as usual.
        e["target"] = squad ? IndexIn(squad->characters, enemy->currentTarget.Get()) : Json(nullptr);
        e["inPreFightPorition"] = enemy->inPreFightPorition;
        e["isFire"] = enemy->isFire;
        e["moveType"] = MoveTypeName(enemy->moveType);
    }
}

// Bodies of dead units still lying in the level (out of the roster).
int BodiesDown(engine::Scene& scene, const game::CharactersFeature& squad) {
    // Searches the whole scene, not just the squad, and counts a unit when its health is 0 or less
    // and IndexIn finds no place for it in the squad. With three dead units in the scene, one of
    // them still listed in the squad, the result is 2.
    int n = 0;
    for (const game::CharacterRefs* unit : scene.FindObjectsOfType<game::CharacterRefs>())
        if (unit->health <= 0.f && !IndexIn(squad.characters, unit).is_number()) ++n;
    return n;
}
}  // namespace

void DumpBattle(engine::Scene& scene, Json& j) {
    auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    auto* enemyFeature = scene.FindObjectOfType<game::EnemyFeature>();
    // An empty list to refer to when the feature or its list is missing, so the code below needs
    // no null checks on enemies. It has to live as long as the reference does, hence a local of
    // the whole function.
    const game::EnemyList none;
    const game::EnemyList& enemies = enemyFeature && enemyFeature->enemies ? *enemyFeature->enemies : none;
    if (squad) DumpUnits(*squad, enemies, j);
    DumpEnemyFight(squad, enemies, j);

    const auto* squadSide = scene.FindObjectOfType<game::CharactersFightLogic>();
    const auto* enemySide = scene.FindObjectOfType<game::EnemyLogic>();
    // The per-unit and per-enemy fields are written by now; only the "fight" summary depends on
    // one side's logic being in the scene.
    if (!squadSide && !enemySide) return;
    Json fight = Json::object();
    fight["squadAttack"] = squadSide && squadSide->isAttackActive;
    fight["enemyAttack"] = enemySide && enemySide->isAttackActive;
    const auto* trigger = scene.FindObjectOfType<game::FightTriggerCatcher>();
    // Null means there is no trigger, which a plain false would hide.
    fight["triggerBlocked"] = trigger ? Json(trigger->isTriggerBlocked) : Json(nullptr);
    int unitsAlive = 0;
    if (squad)
        for (const auto& u : squad->characters)
            if (u && u->health > 0.f) ++unitsAlive;
    fight["unitsAlive"] = unitsAlive;
    // Enemies are counted by isArrested and not by health, unlike the units above.
    fight["enemiesAlive"] =
        std::count_if(enemies.begin(), enemies.end(),
                      [](const engine::Weak<game::EnemyRefs>& e) { return e && !e->isArrested; });
    fight["keptDead"] = squad ? squad->charactersForSave.size() : 0;
    fight["bodiesDown"] = squad ? BodiesDown(scene, *squad) : 0;
    fight["trailsInFlight"] = scene.FindObjectsOfType<game::BulletTrail>().size();
    fight["complete"] = enemyFeature && enemyFeature->complete;
    j["fight"] = fight;
}

}  // namespace app
