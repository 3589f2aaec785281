#pragma once
// The white flash of a struck body: every look below it turns toward white
// and fades back over a few frames. A new hit during a flash starts it
// again from the body's own colours. Only looks are touched.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class MeshLook;
class Object;
}  // namespace engine

namespace game {

class HitFlash {
public:
    static constexpr float kSeconds = 0.14f;
    static constexpr float kStrength = 0.85f;

    void Flash(engine::Object& body);
    void Update(float dt);
    bool Flashing(const engine::Object& body) const;

private:
    struct Look {
        engine::Weak<engine::MeshLook> look;
        engine::Vec3 colour;
    };
    struct Entry {
        engine::Weak<engine::Object> body;
        std::vector<Look> looks;
        float left = 0.f;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
