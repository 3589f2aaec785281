/*
 * Translates between layer names and indices through one fixed table, and builds masks by looking
 * up each name in turn.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// A name's position is its layer index, so the order must match the constants in the header.
// Entries 10 to 31 stay empty.
constexpr std::array<std::string_view, PhysicsLayers::kCount> kNames = {
    "Default", "TransparentFX", "IgnoreRaycast", "Ground", "Cop", "Enemy", "Trap", "Bonus", "UI", "Ragdoll",
};
}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, layer 10.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return kNames[static_cast<std::size_t>(layer)];
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0)
            log::Warning("Unknown physics layer '" + std::string(name) + "'");
        else
            mask |= MaskOf(layer);
    }
    return mask;
}

}  // namespace engine
