/*
 * Maps roles to asset names and back through one table, whose order must match the PoseRole
 * enumerators because both directions use the position as the enum value.
 */
#include "engine/anim/PoseRole.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, kPoseRoleCount> kNames = {"pelvis", "torso", "head", "armL",
                                                                 "armR",   "legL",  "legR"};
}  // namespace

std::string_view PoseRoleName(PoseRole role) {
    return kNames[static_cast<std::size_t>(role)];
}

std::optional<PoseRole> PoseRoleFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<PoseRole>(i);
    return std::nullopt;
}

std::string PoseRoleNameList() {
    std::string out;
    for (std::string_view n : kNames) {
        // Empty only before the first name, so no comma leads the list.
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace engine
