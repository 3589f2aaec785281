#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "game/squad/EnumSecondaryEquipmentType.h"

namespace game {

struct SecondaryEquipmentSettings {
    std::string name;
    engine::TemplateRef equipmentPrefab;
    engine::Vec3 localPosition{0.f};  // under leftHand; unused for a bike
    engine::Vec3 localEuler{0.f};     // degrees; unused for a bike
    // Held as the integer the data gives: a value that is neither type attaches nothing.
    int type = static_cast<int>(EnumSecondaryEquipmentType::LeftHandEquipment);
};

using SecondaryEquipmentSettingsRef = std::shared_ptr<const SecondaryEquipmentSettings>;

}  // namespace game
