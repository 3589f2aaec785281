#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/battle/EnumEnemyType.h"
#include "game/squad/WeaponSettings.h"

namespace engine {
class Animator;
class RigidBody;
class Collider;
}  // namespace engine

namespace game {

class CharacterRefs;

// One enemy's references and fight state, on the enemy's root object.
class EnemyRefs : public engine::Component {
public:
    enum class MoveType : int { Move = 0, Attack = 1, Another = 2 };

    engine::Weak<engine::Animator> animator;
    float health = 0.f;
    EnumEnemyType enemyType = EnumEnemyType::Simple;
    engine::Weak<engine::RigidBody> rigidBody;
    std::vector<engine::Weak<engine::Collider>> colliders;
    std::vector<engine::Weak<engine::RigidBody>> rigidBodies;
    engine::Weak<engine::Object> leftHand;
    engine::Weak<engine::Object> rightHAnd;
    engine::Weak<CharacterRefs> currentTarget;
    bool inPreFightPorition = false;
    bool isFire = false;
    bool isArrested = false;
    WeaponSettingsRef weapon;
    MoveType moveType = MoveType::Move;
};

// The level's enemy list. One list object shared by the level and the enemy
// feature: removing an enemy through one name removes it from the other.
using EnemyList = std::vector<engine::Weak<EnemyRefs>>;
using EnemyListRef = std::shared_ptr<EnemyList>;

}  // namespace game
