#pragma once
// Which rows of the frame the sky can show on. The sky differs from the
// clear colour only where the view ray points above the horizon, and for an
// upright pinhole camera those pixels lie above the horizon's image, a
// straight line across the frame. The sky pass is scissored to the rows
// from that line's lowest point upward (a couple of rows spare); a lobby
// looking down on the ground, whose horizon is above the frame, draws no sky
// at all.
//
// Edge cases: a camera looking straight up or down, or not upright (its up
// vector pointing below the horizontal), gets the whole frame, as before.
#include "engine/core/Math.h"

namespace engine {

struct SkyRows {
    int first = 0;  // lowest row (from the bottom) the sky may cover
    int count = 0;  // 0: no sky in this frame
};

SkyRows SkyRowsFor(const Mat4& viewProj, const Vec3& forward, const Vec3& up, int height);

}  // namespace engine
