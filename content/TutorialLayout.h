#pragma once
// tutorial.json: the tutorial finger's overlay.
//   "moveFrameCount": frames of one finger stroke (at least 1);
//   "runningHint": { "start": [x, y], "end": [x, y] }  the two points the
//     finger swings between while the squad runs, in reference pixels from
//     the bottom centre of the screen (x to the right, y up), inside the
//     540 x 960 reference screen;
//   "texts": { "merge": "...", "running": "..." }  the two hint texts.
#include <string>

#include "engine/core/Math.h"

namespace content {

struct TutorialLayout {
    int moveFrameCount = 40;
    engine::Vec2 runStart{-130.f, 250.f};
    engine::Vec2 runEnd{130.f, 250.f};
    std::string mergeText = "DRAG TO MERGE";
    std::string runningText = "HOLD AND SLIDE TO STEER";
};

TutorialLayout LoadTutorialLayout(const std::string& root);

}  // namespace content
