#pragma once

namespace game {

// Only Melee against the rest matters to behaviour: melee walks up to its
// target; the others draw a trail for each shot.
enum class EnumWeaponType : int { Melee = 0, Pistol = 1, Shotgun = 2, Automatic = 3 };

}  // namespace game
