#pragma once
// The visible, ragdoll-ready body shared by units and enemies: a body object
// under the character's root holding the animator and the bone tree (every
// bone with a collider switched off, a kinematic body without gravity, and a
// joint to its parent bone), plus the hand attachment points.
#include <string>
#include <vector>

#include "content/JsonReader.h"
#include "content/PartReader.h"
#include "content/SkeletonLoader.h"

namespace engine {
class Animator;
class CapsuleCollider;
class RigidBody;
class Object;
class PoseRig;
}  // namespace engine

namespace content {

struct CharacterLook {
    SkeletonDesc skeleton;        // colour roles resolved
    std::vector<MarkDesc> marks;  // colour roles resolved, bones known
    float scale = 1.f;            // of the body object
    float lift = 0.f;             // height of the body object above the root (a rider's seat)
    float yaw = 0.f;              // of the body object: 180 faces the root's -z
};

// Reads "skeleton", "marks" (names from library) and resolves the colours
// with palette; errors name r's file and entry.
CharacterLook ReadCharacterLook(JsonReader& r, const SkeletonTable& skeletons, const MarkTable& library,
                                const Palette& palette);

struct BuiltBody {
    engine::Object* bodyGO = nullptr;
    engine::Animator* animator = nullptr;
    engine::PoseRig* poseRig = nullptr;  // on bodyGO; weapon grip melee until the game equips one
    engine::Object* leftHand = nullptr;
    engine::Object* rightHAnd = nullptr;
};

// The root's own physics, alike for units and enemies: a kinematic body
// that only turns about y, and the movement capsule around the scaled body
// (lifted onto a rider's seat).
struct MovementBody {
    engine::RigidBody& body;
    engine::CapsuleCollider& capsule;
};
MovementBody AddMovementBody(engine::Object& root, const CharacterLook& look);

// Builds the body under root, named "Body". The animator declares the four
// character flags, all false; the pose rig beside it animates every bone the
// skeleton gives a role.
BuiltBody BuildCharacterBody(engine::Object& root, const CharacterLook& look);

}  // namespace content
