#pragma once
// The tops of one frame's ground cover (RenderQueue.cpp), for the ground
// shadows (GroundShadows.h): which ground a caster stands over, so that its
// shadow is pressed onto that ground's top and meets its feet.
//
// A caster stands over the highest top whose rectangle (in x and z) holds the
// caster's centre and which lies no higher than the caster's lowest point
// plus kContactSlack (a foot resting on a cell, or sunk into it a little,
// stands on the cell). Over no ground cover it stands over y = 0, where the
// courses lie. Ground cover is level (never turned about x or z), so its
// world box's top is its top face.
#include <vector>

#include "engine/render/MeshInstance.h"

namespace engine {

class GroundReceivers {
public:
    static constexpr float kContactSlack = 0.05f;

    void Clear() { tops_.clear(); }
    void Add(const MeshInstance& groundCover);
    // The height of the ground under a caster with these world bounds.
    float HeightUnder(const WorldBox& caster) const;
    std::size_t Count() const { return tops_.size(); }

private:
    struct Top {
        float x0, z0, x1, z1, y;
    };
    std::vector<Top> tops_;
};

}  // namespace engine
