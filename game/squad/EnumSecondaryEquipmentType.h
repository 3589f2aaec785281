/*
 * Tells whether secondary equipment goes to the left hand or serves as a bike.
 */
#pragma once

namespace game {

enum class EnumSecondaryEquipmentType : int { LeftHandEquipment = 0, Bike = 1 };

}  // namespace game
