#pragma once
#include <ostream>

#include "content/GameAssets.h"

namespace content {

// Builds every level template in a headless scene with physics, steps one
// frame and removes it again, writing one line per level (enemies, traps,
// bonuses, course length) to out. A level whose build logs a warning or an
// error, or whose references are unset, is reported on err; returns false
// if any was.
bool CheckLevelsHeadless(const GameAssets& assets, std::ostream& out, std::ostream& err);

}  // namespace content
