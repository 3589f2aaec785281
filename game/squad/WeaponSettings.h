#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/squad/EnumWeaponType.h"

namespace game {

// One weapon, shared by squad units and enemies.
struct WeaponSettings {
    std::string name;
    engine::TemplateRef weaponPrefab;  // may be absent: no visible weapon
    EnumWeaponType weaponType = EnumWeaponType::Melee;
    float damage = 0.f;
    float maxAttackDistance = 0.f;  // world units
    float attackFrequency = 0.f;    // seconds from the start of a shot to its resolution
    int hitProbability = 0;         // percent; hits when a draw in 0..100 is at most this
    engine::Vec3 localEuler{0.f};   // degrees, under rightHAnd
    engine::Vec3 localPosition{0.f};
};

using WeaponSettingsRef = std::shared_ptr<const WeaponSettings>;

}  // namespace game
