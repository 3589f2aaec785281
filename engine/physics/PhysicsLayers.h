#pragma once
// The game's named physics layers. An object's layer (Object::Layer) is an
// index 0..31; masks are bit sets of layers (bit i = layer i).
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kGround = 3;
    static constexpr int kCop = 4;
    static constexpr int kEnemy = 5;
    static constexpr int kTrap = 6;
    static constexpr int kBonus = 7;
    static constexpr int kUI = 8;
    static constexpr int kRagdoll = 9;  // the limbs of units and enemies

    static constexpr LayerMask kEverything = ~LayerMask{0};
    static constexpr LayerMask kNothing = 0;
    // What ray casts and overlap queries use when no mask is given: every
    // layer except "IgnoreRaycast".
    static constexpr LayerMask kDefaultRaycastLayers = kEverything & ~(LayerMask{1} << kIgnoreRaycast);

    // Layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string_view LayerToName(int layer);
    // Mask of the given layer names; an unknown name is a warning and adds nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Mask of one layer index (0 for an out-of-range index).
    static constexpr LayerMask MaskOf(int layer) {
        return layer >= 0 && layer < kCount ? LayerMask{1} << layer : LayerMask{0};
    }
    static constexpr bool Contains(LayerMask mask, int layer) { return (mask & MaskOf(layer)) != 0; }
};

}  // namespace engine
