#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/squad/EnumCharacterType.h"
#include "game/squad/SecondaryEquipmentSettings.h"
#include "game/squad/WeaponSettings.h"

namespace engine {
class Animator;
class RigidBody;
class Collider;
class CapsuleCollider;
}  // namespace engine

namespace game {

class EnemyRefs;
class ObjectTapCatcher;

// One unit's references, on the unit's root object. Everything points into
// the unit's own tree and is set by the body template, except where a writer
// is named.
class CharacterRefs : public engine::Component {
public:
    engine::Weak<ObjectTapCatcher> tapCatcher;
    engine::Weak<engine::Object> characterBodyGO;
    engine::Weak<engine::Animator> animator;
    EnumCharacterType characterType = EnumCharacterType::Tier_1;
    bool isLifted = false;
    bool inPreFightPosition = false;
    bool isFire = false;
    bool isSlided = false;
    bool isDancing = false;
    engine::Weak<engine::RigidBody> rigidBody;
    engine::Weak<engine::CapsuleCollider> movingCollider;
    float health = 0.f;
    float groundOffset = 0.f;  // height of the origin above its cell's origin
    WeaponSettingsRef weapon;  // never absent on a built unit
    engine::Weak<engine::Object> leftHand;
    engine::Weak<engine::Object> rightHAnd;
    engine::Weak<engine::Object> bikePosition;
    engine::Weak<engine::Object> bike;  // written by spawning
    SecondaryEquipmentSettingsRef secondaryEquipment;
    engine::Weak<EnemyRefs> currentTarget;
    std::vector<engine::Weak<engine::Collider>> colliders;
    std::vector<engine::Weak<engine::RigidBody>> rigidBodies;
};

}  // namespace game
