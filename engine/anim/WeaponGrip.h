#pragma once

namespace engine {

// How a character holds its weapon in a fight: a melee weapon is swung, a
// firearm (pistol, shotgun, automatic) is aimed forward with both arms.
enum class WeaponGrip : int { Melee = 0, Firearm = 1 };

}  // namespace engine
