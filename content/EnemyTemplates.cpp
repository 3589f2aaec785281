/*
 * Turns enemies.json into a table from enemy name to template, type and melee flag. LoadEnemies
 * reads the shared palette and marks first, then resolves each entry into an EnemyData, looking
 * its weapon and skeleton up in tables that must already be loaded. The template's lambda keeps
 * its own copy of that data, and BuildEnemy assembles the object from it.
 */
#include "content/EnemyTemplates.h"

#include "content/AssetFiles.h"
#include "content/CharacterBody.h"
#include "content/NamedLookup.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PoseRig.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/EnemyCollision.h"
#include "game/battle/EnemyRefs.h"

namespace content {

namespace {
// Enemies are turned so that their root's +z points at their target: the
// body, modelled facing +z, keeps the root's facing.
constexpr float kEnemyBodyYaw = 0.f;

// All that BuildEnemy needs for one enemy. The weapon must be set, because BuildEnemy reads
// through it without a test.
struct EnemyData {
    std::string name;
    game::EnumEnemyType enemyType = game::EnumEnemyType::Simple;
    float health = 0.f;
    game::WeaponSettingsRef weapon;
    bool enemyCollision = false;
    CharacterLook look;
};

// Adds the components to the root first, then the body and the weapon in its hand. EnemyRefs is
// created early but filled last, since it points at the animator and hands that the body building
// returns.
void BuildEnemy(engine::Object& root, const EnemyData& d) {
    root.SetLayer(engine::PhysicsLayers::kEnemy);
    root.SetTag("Enemy");
    auto& refs = root.AddComponent<game::EnemyRefs>();
    auto& body = AddMovementBody(root, d.look).body;
    if (d.enemyCollision) root.AddComponent<game::EnemyCollision>();

    const BuiltBody built = BuildCharacterBody(root, d.look);
    // A body may come without a pose rig. With one, every weapon type other than Melee gets the
    // firearm grip.
    if (built.poseRig)
        built.poseRig->weaponGrip = d.weapon->weaponType == game::EnumWeaponType::Melee
                                        ? engine::WeaponGrip::Melee
                                        : engine::WeaponGrip::Firearm;
    // Enemies come with the level and never go through the squad's
    // equipping, so they carry their weapon from the start.
    if (d.weapon->weaponPrefab) {
        // As a child of the right hand the weapon follows it, and its offset and angles are
        // relative to the hand. They are set after build, so they win over a placement that build
        // gives the weapon's root.
        engine::Object& w = built.rightHAnd->AddChild(d.weapon->weaponPrefab->name);
        d.weapon->weaponPrefab->build(w);
        w.SetLocalPosition(d.weapon->localPosition);
        w.SetLocalEuler(d.weapon->localEuler);
    }

    refs.animator = built.animator;
    refs.health = d.health;
    refs.enemyType = d.enemyType;
    refs.rigidBody = &body;
    refs.leftHand = built.leftHand;
    refs.rightHAnd = built.rightHAnd;
    refs.weapon = d.weapon;
}
}  // namespace

EnemyTable LoadEnemies(const std::string& root, const SkeletonTable& skeletons, const WeaponTable& weapons) {
    const std::string file = "enemies.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "enemies");
    const Palette shared = ReadPalette(top, "palette");
    const MarkTable marks = ReadMarks(top, "marks");
    // A reference into doc, which therefore has to outlive the loop.
    const Json& list = top.Object("enemies");
    top.Done();
    EnemyTable table;
    for (auto it = list.begin(); it != list.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        EnemyData d;
        d.name = it.key();
        // The names must keep the order of EnumEnemyType, as their index is cast to it.
        d.enemyType = static_cast<game::EnumEnemyType>(r.Enum("enemyType", {"Simple", "Strong", "BOSS"}));
        d.health = r.Float("health", 1.f, 1e6f);
        const std::string weapon = r.String("weapon");
        d.weapon = LookupNamed(weapons, r, "weapon", weapon, "weapons.json");
        // Serves as the default for enemyCollision and as the table's melee flag. An entry with a
        // melee weapon and "enemyCollision": false gets no EnemyCollision but still counts as
        // melee.
        const bool melee = d.weapon->weaponType == game::EnumWeaponType::Melee;
        d.enemyCollision = r.OptBool("enemyCollision").value_or(melee);
        // A copy, so one enemy's overrides don't reach the next. A role named in both palettes
        // takes the enemy's colour; the other shared roles stay.
        Palette palette = shared;
        for (const auto& [k, v] : ReadPalette(r, "palette")) palette[k] = v;
        d.look = ReadCharacterLook(r, skeletons, marks, palette);
        // Scale and yaw must follow the assignment above, which replaces the whole look.
        d.look.scale = r.OptFloat("scale", 0.1f, 10.f).value_or(1.f);
        d.look.yaw = kEnemyBodyYaw;
        r.Done();
        table[d.name] =
            EnemyAsset{engine::MakeTemplate("Enemy_" + d.name, [d](engine::Object& o) { BuildEnemy(o, d); }),
                       d.enemyType, melee};
    }
    if (table.empty()) throw AssetError(file, "enemies", "enemies", "{}", "at least one enemy is needed");
    return table;
}

}  // namespace content
