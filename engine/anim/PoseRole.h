#pragma once
// What a bone is to the procedural poses. Assets name roles in lower camel
// case ("pelvis", "torso", "head", "armL", "armR", "legL", "legR"); the pose
// tables are indexed by the enum value.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PoseRole : int { Pelvis = 0, Torso, Head, ArmL, ArmR, LegL, LegR };

inline constexpr std::size_t kPoseRoleCount = 7;

// The asset name of a role, e.g. "armL".
std::string_view PoseRoleName(PoseRole role);
// The role an asset names; nullopt for anything else (names are case sensitive).
std::optional<PoseRole> PoseRoleFromName(std::string_view name);
// Every asset name, comma separated, for error messages.
std::string PoseRoleNameList();

}  // namespace engine
