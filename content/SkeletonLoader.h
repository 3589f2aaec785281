#pragma once
#include <string>

#include "content/JsonReader.h"
#include "content/SkeletonDesc.h"

namespace content {

// Reads skeletons.json: { "<name>": { "boneLayer": "Default", "height": h,
// "radius": r, "angularDrag": d (of every bone's body, 0..1), "bones": [
// part fields + "parent", "mass", "role" (optional, one of
// engine/anim/PoseRole.h's names, each role on one bone at most), "joint":
// { "axis", "swingAxis", "lowTwistLimit", "highTwistLimit", "swing1Limit",
// "swing2Limit", "hinge" } ], "leftHand": {"bone","position","euler"},
// "rightHAnd": {...} } }.
SkeletonTable LoadSkeletons(const std::string& root);

// Reads a mark library { "<name>": { "bone": "Head", "parts": [...] } } of a
// character file and checks each bone exists in skeleton.
MarkTable ReadMarks(JsonReader& r, const std::string& field);

// Names one skeleton or fails naming the referring entry and field.
const SkeletonDesc& FindSkeleton(const SkeletonTable& t, JsonReader& r, const std::string& field);

}  // namespace content
