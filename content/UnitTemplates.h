#pragma once
#include <string>

#include "content/SkeletonDesc.h"
#include "content/WeaponLoader.h"
#include "game/squad/CharactersBodiesSettings.h"

namespace content {

// bodies.json:
//   "palette": { role: "#RRGGBB" },           shared by every tier
//   "marks":   { name: { "bone", "parts" } },  tier marks (cap, chevrons...)
//   "bodies":  [ seven entries, Tier_1 first: { "name", "tier": "Tier_N",
//     "health", "groundOffset", "weapon", "secondaryEquipment" (optional),
//     "skeleton", "marks": [names], "palette": { overrides, e.g. "accent" },
//     "scale", "seatHeight" (a rider's body lift) } ]
// Health must rise from tier to tier.
game::CharactersBodiesSettings LoadUnitBodies(const std::string& root, const SkeletonTable& skeletons,
                                              const WeaponTable& weapons, const EquipmentTable& equipment);

}  // namespace content
