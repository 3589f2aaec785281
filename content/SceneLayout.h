#pragma once
// The game scene's placed objects, read from scene.json: the merge board,
// the squad target, the board centre, the camera rig (default poses, how
// each camera tracks, the blend between shots) and the sun.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/MergeFieldSettings.h"

namespace content {

struct PoseDesc {
    std::string name;
    engine::Vec3 position{0.f};
    engine::Vec3 euler{0.f};
};

// How a virtual camera tracks its follow target (same index as its pose).
struct CameraFollowDesc {
    engine::Vec3 offset{0.f};  // world space, from the target to the camera
    float damping = 0.f;       // seconds (time constant); 0 tracks rigidly

    float aimEase = 0.f;       // seconds of the eased turn to a new look-at target
    float fieldOfView = 60.f;  // vertical, degrees
};

// The sun's lobby pose and its turn to the run pose (degrees, frames).
struct SunDesc {
    engine::Vec3 lobbyEuler{0.f};
    float xEuler = 0.f;            // run pose: absolute angle about x
    float yEuler = 0.f;            // run pose: turn about y from where the turn starts
    float rotateStepsCount = 0.f;  // frames the turn takes
};

struct SceneLayout {
    static constexpr int kCells = 9;
    static constexpr int kCellLooks = 3;

    engine::Vec3 boardPosition{0.f};
    engine::Vec3 cellSize{1.f, 0.1f, 1.f};
    std::vector<engine::Vec3> cellPositions;  // local to the board, index = cell index
    std::vector<engine::Vec3> cellLooks;      // colours: normal, under the held unit, merge partner
    engine::Vec3 groundSize{8.f, 0.2f, 8.f};  // a box under the board, top at y 0
    engine::Vec3 groundCenter{0.f};
    engine::Vec3 groundColour{0.5f};
    engine::Vec3 squadTarget{0.f};
    engine::Vec3 mergeCenter{0.f};
    std::vector<PoseDesc> cameraPoses;           // merge board, run, fight, final dance
    std::vector<CameraFollowDesc> cameraFollow;  // same index as cameraPoses
    float cameraBlendTime = 0.8f;                // seconds between shots
    SunDesc sun;
    game::MergeFieldSettings mergeFieldSettings;

    // The board's drag plane, world x and z (lowest, highest); absent: the
    // carry bounds with a margin.
    std::optional<engine::Vec2> dragPlaneX;
    std::optional<engine::Vec2> dragPlaneZ;
};

// scene.json: { "board": { "position", "cellSize", "cells": [9 x [x,y,z]],
//   "looks": [3 colours], "ground": { "size", "center", "colour" } },
//   "squadTarget": [..], "mergeCenter": [..],
//   "cameras": [4 x { "name", "position", "euler",
//     "followOffset"?: [x,y,z] (default: position, i.e. the offset from the
//       origin where the squad centre starts), "damping"?: seconds (0),
//     "aimEase"?: seconds (0), "fieldOfView"?: degrees (60) }],
//   "cameraBlendTime": seconds,
//   "sun": { "lobbyEuler": [x,y,z], "xEuler", "yEuler", "rotateStepsCount" },
//   "mergeFieldSettings": { "verticalBounds", "horizontalBounds",
//     "maxDistanceForInteraction", "charactersLiftingHeight" },
//   "dragPlane"?: { "x": [lowest, highest], "z": [lowest, highest] } }
SceneLayout LoadSceneLayout(const std::string& root);

}  // namespace content
