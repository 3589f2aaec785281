#pragma once
// The PoseRig in a fighter's subtree, looked up once and kept while nothing
// in that subtree changes (Object::SubtreeStamp): the fight's look asks for
// every fighter's rig each frame.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Weak.h"

namespace engine {
class Object;
class PoseRig;
}  // namespace engine

namespace game {

class RigLookup {
public:
    // What fighter.GetComponentInChildren<engine::PoseRig>() answers now.
    engine::PoseRig* Of(engine::Object& fighter);

private:
    struct Entry {
        engine::Weak<engine::Object> fighter;  // the address may be reused once it is gone
        std::uint64_t at = 0;                  // the fighter's subtree stamp when looked up
        engine::Weak<engine::PoseRig> rig;
    };
    void DropGone();

    std::unordered_map<const engine::Object*, Entry> entries_;
};

}  // namespace game
