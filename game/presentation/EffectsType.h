/*
 * Names the effect kinds; their explicit numbers appear in EffectsFeature's warnings.
 */
#pragma once

namespace game {

enum class EffectsType : int { Poof = 0, Happy = 1, Death = 2, Soul = 3 };

}  // namespace game
