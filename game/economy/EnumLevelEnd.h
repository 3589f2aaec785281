#pragma once

namespace game {

// How the current level has ended so far: not yet, won or lost. The first
// end event of a level decides; a later one of the other kind is ignored.
enum class EnumLevelEnd { None, Win, Lose };

}  // namespace game
