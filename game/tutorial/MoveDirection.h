#pragma once

namespace game {

// Which way the tutorial finger's next stroke goes.
enum class MoveDirection : int { ToLeft = 0, ToRight = 1 };

}  // namespace game
