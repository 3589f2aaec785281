// Every template shipped in assets/ builds into the tree the game's rules
// expect: the references set, the ragdoll ready, the sensors wired, the
// levels standing on ground from the board to the end of the course.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "ContentScene.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Ray.h"
#include "engine/render/MeshLook.h"
#include "engine/render/TextLook.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/EnemyArrestVagonRef.h"
#include "game/battle/EnemyCollision.h"
#include "game/battle/EnemyRefs.h"
#include "game/battle/FightTriggerCatcher.h"
#include "game/course/BonusRefs.h"
#include "game/course/TrapMotion.h"
#include "game/course/TrapRefs.h"
#include "game/course/TrappsCollisionTriggerCatcher.h"
#include "game/flow/LevelRefs.h"
#include "game/presentation/TimedSelfDestroy.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/ObjectTapCatcher.h"

namespace content_test {
namespace {

using engine::PhysicsLayers;

// Animator flags that units and enemies alike must have, each of them off in a newly built body.
// ExpectCharacterBody checks both their presence and their value.
const char* const kCharacterFlags[] = {"IsRunning", "IsFight", "IsGrabbed", "IsFinalDance"};
// Pelvis, torso, head, two arms, two legs.
constexpr std::size_t kLeastHumanoidBones = 7;

// Null counts as outside, and the root itself counts as inside. The null test must come first,
// since the descendant test is called through the pointer.
bool InTree(const Object* o, const Object& root) {
    return o && (o == &root || o->IsDescendantOf(root));
}

// Fixture for building templates one by one outside a level. Units name their body object
// directly, while enemies are checked through the object that holds their animator; both end up in
// the one helper here.
class Templates : public ContentScene {
protected:
    // The checks the unit and the enemy bodies share: a body object holding
    // the animator, and a bone tree ready to go limp.
    void ExpectCharacterBody(Object& root, Object* body, Object* leftHand, Object* rightHand) {
        // A fatal check in a helper leaves only the helper, so the calling test goes on with its
        // own checks and its next template. Fatal checks are used here where later lines
        // dereference the pointer.
        ASSERT_TRUE(body);
        EXPECT_EQ(body->Parent(), &root);
        auto* animator = body->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator) << "the body holds the animator";
        // Presence is checked apart from the value, so a flag missing from the animator is
        // reported as missing and not just as off.
        for (const char* flag : kCharacterFlags) {
            EXPECT_TRUE(animator->HasBool(flag)) << flag;
            EXPECT_FALSE(animator->GetBool(flag)) << flag;
        }

        // BonesOf collects only objects with a rigid body, so hands and other helper objects
        // without one are not counted and need no collider or joint.
        const std::vector<Bone> bones = BonesOf(*body);
        ASSERT_GE(bones.size(), kLeastHumanoidBones);
        int roots = 0;
        // Start values beyond any real height, so the first bone's collider replaces both and the
        // rest widen the span.
        float lowest = 1e9f, highest = -1e9f;
        for (const Bone& b : bones) {
            SCOPED_TRACE(b.object->Name());
            ASSERT_TRUE(b.collider) << "every bone has a collider for its ragdoll";
            // The checks from here on describe the living state. Bones that collided, fell or were
            // pushed while the animation poses them would fight it, so colliders are off and
            // bodies kinematic until the ragdoll takes over.
            EXPECT_FALSE(b.collider->EnabledSelf()) << "alive, bones touch nothing";
            EXPECT_FALSE(b.collider->IsTrigger());
            EXPECT_TRUE(b.body->IsKinematic()) << "alive, the animation poses the bones";
            EXPECT_FALSE(b.body->UseGravity());
            // Mass has no effect while a body is kinematic, so a zero would go unnoticed until the
            // bone is simulated.
            EXPECT_GT(b.body->Mass(), 0.f);
            lowest = std::min(lowest, Bottom(*b.collider));
            highest = std::max(highest, Top(*b.collider));
            // No rigid body was found between this bone and the body object, which makes it a
            // root. It must leave the loop here, because the joint checks below dereference the
            // parent bone.
            if (!b.parentBone) {
                ++roots;
                EXPECT_EQ(b.object->Parent(), body) << "the root bone hangs from the body object";
                EXPECT_FALSE(b.joint) << "the root bone has no joint";
                continue;
            }
            ASSERT_TRUE(b.joint) << "every bone but the root is jointed to its parent bone";
            // The joint must lead to the nearest bone above in the tree. Tied to another one, the
            // limp body would be pulled out of the shape it was built in.
            EXPECT_EQ(b.joint->connectedBody.Get(), b.parentBone->GetComponent<engine::RigidBody>());
            // The range must not be reversed; equal limits are accepted and simply leave no twist.
            EXPECT_LE(b.joint->lowTwistLimit, b.joint->highTwistLimit);
        }
        // Two roots would mean two bone trees with no joint between them, and the ragdoll would
        // come apart.
        EXPECT_EQ(roots, 1);
        // Standing on its root: feet near the root (a rider's seat lifts them
        // a little), the head well above.
        const float rootY = root.Position().y;
        // With the root at height 0, the lowest collider point must lie between -0.1 and 0.6, and
        // the highest must be more than 1.2 above the lowest. Heights are taken relative to the
        // root, so the check does not depend on where the template stands.
        EXPECT_GT(lowest, rootY - 0.1f);
        EXPECT_LT(lowest, rootY + 0.6f);
        EXPECT_GT(highest - lowest, 1.2f) << "a standing humanoid";

        for (Object* hand : {leftHand, rightHand}) {
            ASSERT_TRUE(hand);
            ASSERT_TRUE(hand->Parent());
            EXPECT_TRUE(InTree(hand, *body));
            // The hand must hang directly from a bone, not merely somewhere below one, so that
            // whatever it holds moves with that bone in animation and ragdoll alike.
            EXPECT_TRUE(hand->Parent()->GetComponent<engine::RigidBody>())
                << hand->Name() << " rides on a bone";
        }
        EXPECT_NE(leftHand, rightHand);
        // Two different hand objects could still sit on the same bone, so the parents are compared
        // as well.
        EXPECT_NE(leftHand->Parent(), rightHand->Parent()) << "one hand per arm";
    }
};

// Builds the tiers side by side in one scene and carries the last health and the weapon types seen
// from tier to tier. The list must be in tier order, because its index is compared with the type
// each body reports.
TEST_F(Templates, UnitBodiesOfEveryTier) {
    const auto& tiers = Assets().charactersBodiesSettings.bodiesLevels;
    ASSERT_EQ(tiers.size(), static_cast<std::size_t>(game::kTierCount));
    // Starting from 0 makes the first tier's health positive by the same check that makes later
    // tiers rise.
    float lastHealth = 0.f;
    std::set<game::EnumWeaponType> weaponTypes;
    for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
        SCOPED_TRACE("Tier_" + std::to_string(tier + 1));
        // Two units apart along x. The bodies are not destroyed between rounds, so without the
        // offset they would all stand in one spot.
        Object& root =
            scene.Instantiate(tiers[tier], nullptr, Vec3(2.f * static_cast<float>(tier), 0.f, 0.f));
        // One frame runs before the checks, so they see the template as it is after its first step
        // and not just as it was assembled.
        Step();
        EXPECT_EQ(root.Layer(), PhysicsLayers::kCop);
        EXPECT_EQ(root.Tag(), "Cop");
        auto* refs = root.GetComponent<game::CharacterRefs>();
        ASSERT_TRUE(refs);
        // The type counts from 0: the body traced as Tier_1 must report 0.
        EXPECT_EQ(static_cast<std::size_t>(refs->characterType), tier);

        // On the board units must not push each other: the movement capsule
        // is a trigger until the run; the root's body is moved, not simulated.
        ASSERT_TRUE(refs->movingCollider);
        // The capsule must sit on the root, the object that is moved, and not on the body object
        // below it.
        EXPECT_EQ(&refs->movingCollider->GetObject(), &root);
        EXPECT_TRUE(refs->movingCollider->IsTrigger());
        EXPECT_TRUE(refs->movingCollider->IsEnabled());
        ASSERT_TRUE(refs->rigidBody);
        EXPECT_EQ(refs->rigidBody.Get(), root.GetComponent<engine::RigidBody>());
        EXPECT_TRUE(refs->rigidBody->IsKinematic());
        // Two nulls would compare equal, so the next line also demands that the reference is set.
        EXPECT_EQ(refs->tapCatcher.Get(), root.GetComponent<game::ObjectTapCatcher>());
        EXPECT_TRUE(refs->tapCatcher);

        ASSERT_TRUE(refs->animator);
        ASSERT_TRUE(refs->characterBodyGO);
        EXPECT_EQ(&refs->animator->GetObject(), refs->characterBodyGO.Get());
        ExpectCharacterBody(root, refs->characterBodyGO.Get(), refs->leftHand.Get(), refs->rightHAnd.Get());
        // The capsule spans the body it moves.
        const auto& capsule = *refs->movingCollider;
        // The capsule must start below 0.6 and end above 1.2 over the root, the same numbers that
        // bound the bones' lowest point and their height span.
        EXPECT_LT(Bottom(capsule), root.Position().y + 0.6f);
        EXPECT_GT(Top(capsule), root.Position().y + 1.2f);

        ASSERT_TRUE(refs->bikePosition);
        EXPECT_TRUE(InTree(refs->bikePosition.Get(), root));

        // Strictly greater: a tier with the same health as the one below fails, which is also what
        // the asset loader rejects.
        EXPECT_GT(refs->health, lastHealth) << "health rises with the tier";
        lastHealth = refs->health;
        ASSERT_TRUE(refs->weapon);
        weaponTypes.insert(refs->weapon->weaponType);

        const auto& equipment = refs->secondaryEquipment;
        // The index counts from 0, so 4 is tier 5 here, and 5 is tier 6 in the next block.
        if (tier == 4) {
            ASSERT_TRUE(equipment) << "tier 5 carries a shield";
            EXPECT_EQ(equipment->type, static_cast<int>(game::EnumSecondaryEquipmentType::LeftHandEquipment));
        }
        if (tier == 5) {
            ASSERT_TRUE(equipment) << "tier 6 rides a bike";
            EXPECT_EQ(equipment->type, static_cast<int>(game::EnumSecondaryEquipmentType::Bike));
        }
        // Applies to whichever tier carries equipment, not just the two named above, so a tier
        // given equipment later is covered too.
        if (equipment) {
            EXPECT_TRUE(equipment->equipmentPrefab) << "equipment is visible";
        }
    }
    // Counts distinct types over the whole run; a tier may repeat another's weapon type as long as
    // four appear in all.
    EXPECT_EQ(weaponTypes.size(), 4u) << "melee, pistol, shotgun and automatic all appear across the tiers";
}

// Walks the enemy catalogue by name, so an added enemy is covered without a change here. The types
// met are collected and checked after the loop.
TEST_F(Templates, Enemies) {
    std::set<game::EnumEnemyType> types;
    float x = 0.f;
    for (const auto& [name, asset] : Assets().catalogue.enemies) {
        SCOPED_TRACE(name);
        Object& root = scene.Instantiate(asset.prefab, nullptr, Vec3(x, 0.f, 0.f));
        x += 2.f;
        Step();
        EXPECT_EQ(root.Layer(), PhysicsLayers::kEnemy);
        EXPECT_EQ(root.Tag(), "Enemy");
        auto* refs = root.GetComponent<game::EnemyRefs>();
        ASSERT_TRUE(refs);
        // The type is held both by the catalogue entry and by the built component, and the two
        // must agree.
        EXPECT_EQ(refs->enemyType, asset.enemyType);
        types.insert(refs->enemyType);
        EXPECT_GT(refs->health, 0.f);
        ASSERT_TRUE(refs->weapon);
        // Compares two truths, so it fails both ways: a melee entry holding a gun, and a ranged
        // entry holding a melee weapon.
        EXPECT_EQ(asset.melee, refs->weapon->weaponType == game::EnumWeaponType::Melee);
        ASSERT_TRUE(refs->rigidBody);
        EXPECT_EQ(refs->rigidBody.Get(), root.GetComponent<engine::RigidBody>());
        EXPECT_TRUE(refs->rigidBody->IsKinematic());
        ASSERT_TRUE(refs->animator);
        // Here the body is taken to be the object that holds the animator, so the animator had to
        // be checked just before.
        ExpectCharacterBody(root, &refs->animator->GetObject(), refs->leftHand.Get(), refs->rightHAnd.Get());
        // A weapon may have no prefab, and the hand is then not checked. With a prefab the right
        // hand must have exactly one child, so a weapon attached twice fails as well.
        if (refs->weapon->weaponPrefab) {
            EXPECT_EQ(refs->rightHAnd->ChildCount(), 1u) << "an enemy comes holding its weapon";
        }

        // A melee enemy walks to its grid point and stops at the first bump.
        auto* bump = root.GetComponent<game::EnemyCollision>();
        // Only the melee side is demanded; a ranged enemy with the component would pass.
        if (asset.melee) {
            ASSERT_TRUE(bump) << "melee enemies carry EnemyCollision";
            EXPECT_EQ(bump->rigB.Get(), refs->rigidBody.Get());
        }
    }
    // At least one enemy of each of these three types must exist; further types or several enemies
    // of one type are fine.
    EXPECT_TRUE(types.count(game::EnumEnemyType::Simple));
    EXPECT_TRUE(types.count(game::EnumEnemyType::Strong));
    EXPECT_TRUE(types.count(game::EnumEnemyType::BOSS));
}

// Each trap is checked on two sides: what moves it, and what touches units. Motion kinds are
// collected over all traps and counted at the end.
TEST_F(Templates, TrapsStandStillAndReportThroughTheirSensors) {
    std::set<game::TrapMotion::Kind> motions;
    float x = 0.f;
    for (const auto& [name, prefab] : Assets().catalogue.traps) {
        SCOPED_TRACE(name);
        Object& root = scene.Instantiate(prefab, nullptr, Vec3(x, 0.f, 0.f));
        // Traps are set eight units apart, wider than the characters' two.
        x += 8.f;
        Step();
        EXPECT_EQ(root.Layer(), PhysicsLayers::kTrap);
        auto* refs = root.GetComponent<game::TrapRefs>();
        ASSERT_TRUE(refs);

        const auto moving = root.GetComponentsInChildren<game::TrapMotion>(true);
        for (auto* m : moving) motions.insert(m->kind);
        // A trap without moving parts needs no animator, so the animator checks are skipped for
        // it.
        if (!moving.empty()) {
            ASSERT_TRUE(refs->animator) << "a trap that moves needs its animator";
            EXPECT_FALSE(refs->animator->EnabledSelf()) << "the trap stands still until the run";
            EXPECT_FALSE(refs->animator->IsEnabled());
        }

        const auto sensors = root.GetComponentsInChildren<game::TrappsCollisionTriggerCatcher>(true);
        EXPECT_FALSE(sensors.empty()) << "a trap catches units through at least one sensor";
        for (auto* s : sensors) {
            Object& o = s->GetObject();
            SCOPED_TRACE(o.Name());
            // The sensor must point at the references of the very trap it was built in, so that a
            // hit is credited to that trap and not to another.
            EXPECT_EQ(s->trap.Get(), refs);
            auto* collider = o.GetComponent<engine::Collider>();
            ASSERT_TRUE(collider) << "a sensor needs something to touch";
            EXPECT_TRUE(collider->IsEnabled());
            // Two kinds of sensor are allowed. One with its own rigid body must hold that body and
            // a moving part of the same trap to follow; one without must leave both references
            // empty, since its place in the tree carries it.
            if (auto* own = o.GetComponent<engine::RigidBody>()) {
                EXPECT_EQ(s->rigidBody.Get(), own);
                ASSERT_TRUE(s->parent) << "a sensor with its own body follows a part";
                // Following itself would leave the sensor standing still while the blade or plate
                // moves on.
                EXPECT_NE(s->parent.Get(), &o);
                EXPECT_TRUE(InTree(s->parent.Get(), root));
                EXPECT_TRUE(s->parent->GetComponent<game::TrapMotion>()) << "it follows a moving part";
            } else {
                EXPECT_FALSE(s->rigidBody);
                EXPECT_FALSE(s->parent) << "a sensor without a body is carried by its part";
            }
        }
    }
    // Counts distinct kinds, so three traps that all spin would not do.
    EXPECT_GE(motions.size(), 3u) << "spin, swing and slide all appear";
}

TEST_F(Templates, BonusesShowTheirCount) {
    float x = 0.f;
    for (const auto& [name, asset] : Assets().catalogue.bonuses) {
        SCOPED_TRACE(name);
        Object& root = scene.Instantiate(asset.prefab, nullptr, Vec3(x, 0.f, 0.f));
        x += 4.f;
        Step();
        EXPECT_EQ(root.Layer(), PhysicsLayers::kBonus);
        auto* refs = root.GetComponent<game::BonusRefs>();
        ASSERT_TRUE(refs);
        // The count sits in the catalogue entry, on the built gate and in the text over it. This
        // line ties the first two, and the text is compared below: a gate of 5 must read "+5".
        EXPECT_EQ(refs->unitsCount, asset.unitsCount);
        EXPECT_GT(refs->unitsCount, 0) << "a bonus grants at least one unit";
        ASSERT_TRUE(refs->countText);
        EXPECT_EQ(refs->countText->text, "+" + std::to_string(refs->unitsCount));
        EXPECT_TRUE(refs->spriteRenderer) << "the gate's picture";
        auto* volume = root.GetComponent<engine::Collider>();
        ASSERT_TRUE(volume);
        // A solid collider would stop the squad at the gate instead of letting it pass.
        EXPECT_TRUE(volume->IsTrigger()) << "units run through a bonus";
    }
}

// Builds every effect first, then steps them together and notes when each one disappears. The time
// noted is scene time, which can be compared with a lifetime only because all effects are made
// before the first step.
TEST_F(Templates, EffectsRemoveThemselvesWithinTwoSeconds) {
    const auto& settings = Assets().effectsSettings;
    // The order of the list matters as well as its length: the lines below expect Poof at index 0.
    ASSERT_EQ(settings.size(), 4u) << "Poof, Happy, Death, Soul";
    EXPECT_EQ(settings[0].effectsType, game::EffectsType::Poof);
    EXPECT_GE(settings[0].effectsPrefabs.size(), 2u) << "Poof has variants";

    // Name and lifetime are copied out because the object and its timer are gone when they are
    // compared. The weak handle turns empty when the object is destroyed, and a goneAt of -1 means
    // that has not been seen yet.
    struct Built {
        std::string name;
        engine::Weak<Object> object;
        float lifetime = 0.f;
        double goneAt = -1.0;
    };
    std::vector<Built> built;
    for (const auto& s : settings) {
        SCOPED_TRACE(static_cast<int>(s.effectsType));
        ASSERT_FALSE(s.effectsPrefabs.empty());
        for (const auto& prefab : s.effectsPrefabs) {
            Object& o = scene.Instantiate(prefab);
            auto* timer = o.GetComponent<game::TimedSelfDestroy>();
            ASSERT_TRUE(timer) << prefab->name;
            EXPECT_GT(o.ChildCount(), 0u) << prefab->name << " shows something";
            built.push_back({prefab->name, &o, timer->lifetime});
        }
    }
    // Two seconds at 1/60 s are 120 frames, and two spare ones make 122, so an effect that lasts
    // the full two seconds still has time to vanish inside the loop.
    const int frames = static_cast<int>(std::ceil(2.f / kStep)) + 2;
    for (int f = 0; f < frames; ++f) {
        Step();
        // The time is written only once, on the first frame that finds the handle empty; later
        // frames skip effects that already have a time.
        for (auto& b : built)
            if (b.goneAt < 0.0 && !b.object) b.goneAt = scene.GetTime().time;
    }
    for (const auto& b : built) {
        SCOPED_TRACE(b.name);
        ASSERT_GE(b.goneAt, 0.0) << "still there after 2 s";
        EXPECT_LE(b.goneAt, 2.0 + 1.5 * kStep);
        // An effect can only vanish on a frame, so it may be up to one and a half frames late, but
        // early only by a rounding error. A lifetime of 1 s must end between 0.999 and 1.025.
        EXPECT_GE(b.goneAt, b.lifetime - 1e-3) << "it lasts its lifetime";
        EXPECT_LE(b.goneAt, b.lifetime + 1.5 * kStep);
    }

    // The trail is built but not stepped: it is checked only for its component and a positive
    // frame count, not for removing itself.
    ASSERT_TRUE(Assets().trailPrefab);
    Object& trail = scene.Instantiate(Assets().trailPrefab);
    auto* bt = trail.GetComponent<game::BulletTrail>();
    ASSERT_TRUE(bt);
    EXPECT_GT(bt->frameCount, 0);
}

// Fixture for whole levels, with a downward ray to find the ground and a sum of what the bonuses
// grant. Levels are built one at a time in the same place, so each test destroys one before it
// builds the next.
class Levels : public ContentScene {
protected:
    // The ground layer's surface height below (x, z), if any.
    bool GroundAt(float x, float z, float& height) {
        // The ray starts at y 30 and is 60 long, so it covers heights down to -30. The mask leaves
        // only the ground layer, so traps, enemies and gates on other layers do not hide the road.
        // On a miss the height is left as it was.
        engine::RaycastHit hit;
        if (!physics.Raycast(Vec3(x, 30.f, z), Vec3(0.f, -1.f, 0.f), 60.f,
                             PhysicsLayers::MaskOf(PhysicsLayers::kGround), hit))
            return false;
        height = hit.point.y;
        return true;
    }
    static int UnitsOf(const game::LevelRefs& refs) {
        int n = 0;
        // An empty bonus handle counts as 0 here; the test reports empty handles separately.
        for (const auto& b : refs.bonuses) n += b ? b->unitsCount : 0;
        return n;
    }
};

// Checks a level in three passes: its references, its counts against the summary stored with it,
// and the ground under the course and everything placed there.
TEST_F(Levels, EveryLevelBuildsWithItsReferencesAndGround) {
    const auto& levels = Assets().levels;
    ASSERT_FALSE(levels.empty());
    for (const auto& level : levels) {
        SCOPED_TRACE(level.name);
        Object& root = scene.Instantiate(level.prefab);
        Step();
        auto* refs = root.GetComponent<game::LevelRefs>();
        ASSERT_TRUE(refs);
        const float length = level.summary.courseLength;

        ASSERT_TRUE(refs->charactersParent);
        auto* squadBody = refs->charactersParent->GetComponent<engine::RigidBody>();
        ASSERT_TRUE(squadBody) << "the squad parent carries the squad's body";
        EXPECT_TRUE(squadBody->IsKinematic());

        ASSERT_TRUE(refs->battlePlaceTransform);
        auto* fight = refs->battlePlaceTransform->GetComponentInChildren<game::FightTriggerCatcher>(true);
        ASSERT_TRUE(fight) << "the battle place starts the fight";
        auto* fightVolume = fight->GetObject().GetComponent<engine::Collider>();
        ASSERT_TRUE(fightVolume);
        EXPECT_TRUE(fightVolume->IsTrigger());
        // The course runs from z 0 towards negative z, so on a course of length 100 the battle
        // place must lie between 0 and -100.
        const float battleZ = refs->battlePlaceTransform->Position().z;
        EXPECT_LE(battleZ, 0.f);
        EXPECT_GE(battleZ, -length);

        ASSERT_FALSE(refs->enemies->empty());
        // The built lists must match the summary's counts, so an entry lost or doubled while
        // building shows up here and in the trap and bonus counts below.
        EXPECT_EQ(refs->enemies->size(), static_cast<std::size_t>(level.summary.enemies));
        for (std::size_t i = 0; i < refs->enemies->size(); ++i) {
            auto* enemy = (*refs->enemies)[i].Get();
            ASSERT_TRUE(enemy) << "enemy " << i;
            ASSERT_TRUE(enemy->weapon);
            // The position in the list decides, not the number of melee enemies: indices 0 to 23
            // have a grid point, and a ranged enemy may stand at 24 or later.
            if (enemy->weapon->weaponType == game::EnumWeaponType::Melee) {
                EXPECT_LT(i, 24u) << "a melee enemy needs one of the 24 battle-grid points";
            }
        }
        for (const auto& t : refs->traps) EXPECT_TRUE(t);
        for (const auto& b : refs->bonuses) EXPECT_TRUE(b);
        for (const auto& w : refs->arrestVagons) EXPECT_TRUE(w);
        EXPECT_EQ(refs->traps.size(), static_cast<std::size_t>(level.summary.traps));
        EXPECT_EQ(refs->bonuses.size(), static_cast<std::size_t>(level.summary.bonuses));
        // The same limit that the asset loader enforces, measured here on the gates actually
        // built.
        EXPECT_LE(UnitsOf(*refs), 15) << "the squad may grow by at most 15 units";

        // Ground from under the board (behind the start) to the end of the
        // course, and under everything placed on it.
        std::vector<Vec3> probes;
        // On a course of length 100 these are z 5, 0, -25, -50, -75 and -100, all on the middle of
        // the lane.
        for (float z : {5.f, 0.f, -0.25f * length, -0.5f * length, -0.75f * length, -length})
            probes.emplace_back(0.f, 0.f, z);
        // Cell positions are relative to the board, so the board's own position is added to get
        // the world point.
        for (const auto& cell : Assets().scene.cellPositions)
            probes.push_back(Assets().scene.boardPosition + cell);
        probes.push_back(refs->battlePlaceTransform->Position());
        probes.push_back(refs->charactersParent->Position());
        for (const auto& e : *refs->enemies) probes.push_back(e->GetObject().Position());
        for (const auto& t : refs->traps) probes.push_back(t->GetObject().Position());
        for (const auto& b : refs->bonuses) probes.push_back(b->GetObject().Position());
        // Only x and z of a probe are used, so an object standing above the road is still checked
        // for the road below it. The ground must then be level with y 0 to within 0.01.
        for (const auto& p : probes) {
            float height = 0.f;
            ASSERT_TRUE(GroundAt(p.x, p.z, height)) << "no ground at x " << p.x << " z " << p.z;
            EXPECT_NEAR(height, 0.f, 0.01f) << "at z " << p.z;
        }
        // The level is removed and a frame run before the next is built; ground left behind would
        // answer the next level's rays and cover up a gap.
        scene.Destroy(root);
        Step();
    }
}

// Wherever a unit can step, off the road as well as on it, there is one
// floor level with the road: a unit that walked off it used to fall for
// good (and the fight it was in never ended), and the battle place's paving
// lay over the road as a second floor, doubling every contact there.
TEST_F(Levels, EveryLevelHasOneFloorUnderTheRoadTheGrassAndTheBattlePlace) {
    for (const auto& level : Assets().levels) {
        SCOPED_TRACE(level.name);
        Object& root = scene.Instantiate(level.prefab);
        Step();
        // Faulty points are gathered into one text, so a gap shows as a list of places in a single
        // failure instead of one failure per point.
        std::string faults;
        // Off the boxes' edges (where two meet, a ray touches both).
        for (float z = 20.13f; z >= -level.summary.courseLength - 10.f; z -= 1.31f)
            for (float x = -19.87f; x <= 20.f; x += 1.17f) {
                // Counts the ground surfaces at road height under one grid point. None means a
                // hole a unit would fall through, and two mean overlapping floors.
                int floors = 0;
                // Takes every hit along the ray, not just the nearest, because a second floor at
                // the same height would otherwise go unseen. From y 5 the ray reaches down to -5,
                // and surfaces away from y 0 are ignored.
                for (const auto& hit : physics.RaycastAll({Vec3(x, 5.f, z), Vec3(0.f, -1.f, 0.f)}, 10.f,
                                                          PhysicsLayers::MaskOf(PhysicsLayers::kGround)))
                    if (std::abs(hit.point.y) < 0.01f) ++floors;
                // Once the text reaches 400 characters no more points are added, which keeps the
                // report short when a large area is at fault.
                if (floors != 1 && faults.size() < 400)
                    faults +=
                        " (" + std::to_string(x) + ", " + std::to_string(z) + "): " + std::to_string(floors);
            }
        EXPECT_EQ(faults, "") << "floors at y 0";
        scene.Destroy(root);
        Step();
    }
}

// The battle place's paving is drawn over the road where the two meet: its
// top must clear every road look's (the edge lines' flickered through it
// where both tops were level).
TEST_F(Levels, TheBattlePavingSitsAboveTheRoadsLooks) {
    // The top is the object's height plus half the look's height after scaling: at y 0 with size
    // 0.2 and scale 1 it is 0.1. This takes the look as centred on its object. An object without a
    // look gives a very low value that cannot raise a maximum.
    auto top = [](Object& o) {
        const auto* look = o.GetComponent<engine::MeshLook>();
        return look ? o.Position().y + look->size.y * 0.5f * o.LossyScale().y : -1e9f;
    };
    for (const auto& level : Assets().levels) {
        SCOPED_TRACE(level.name);
        Object& root = scene.Instantiate(level.prefab);
        float paving = -1e9f, road = -1e9f;
        // Returning true keeps the walk going down into children, so looks nested at any depth are
        // compared.
        root.Walk(true, [&](Object& o) {
            if (o.Name() == "Paving") paving = top(o);
            // The search with start 0 is a prefix test, so it matches any name beginning with
            // "Ground_". The highest of the road's looks is kept, since the paving has to clear
            // them all.
            if (o.Name() == "EdgeLine" || o.Name().rfind("Ground_", 0) == 0) road = std::max(road, top(o));
            return true;
        });
        ASSERT_GT(paving, -1e9f) << "no paving";
        // Being higher is not enough: tops closer than 0.005 could still flicker when drawn.
        EXPECT_GT(paving, road + 0.005f);
        scene.Destroy(root);
        Step();
    }
}

// Guards the order in which traps are introduced. It gathers the names of traps placed in levels 1
// to 3 and compares them with the whole catalogue, so a new trap must appear in one of those
// levels to pass.
TEST_F(Levels, FirstThreeLevelsShowEveryTrapAndABonus) {
    const auto& levels = Assets().levels;
    // Must be fatal, because the loop below indexes the first three levels directly.
    ASSERT_GE(levels.size(), 3u);
    std::set<std::string> trapsSeen;
    int bonusesSeen = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        Object& root = scene.Instantiate(levels[i].prefab);
        auto* refs = root.GetComponent<game::LevelRefs>();
        ASSERT_TRUE(refs);
        // A placed template keeps the template's name.
        for (const auto& t : refs->traps) trapsSeen.insert(t->GetObject().Name());
        bonusesSeen += static_cast<int>(refs->bonuses.size());
        scene.Destroy(root);
        Step();
    }
    // Looks up the prefab's own name, since that is what a placed trap carries; the catalogue key
    // may differ and serves only for the failure text.
    for (const auto& [name, prefab] : Assets().catalogue.traps)
        EXPECT_TRUE(trapsSeen.count(prefab->name)) << name << " is first met after level 3";
    EXPECT_GT(bonusesSeen, 0);
}

}  // namespace
}  // namespace content_test
