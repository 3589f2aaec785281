#pragma once
// A body going limp keeps the momentum of the blow that felled it: the last
// hit on each fighter is remembered (from the attacker toward the target),
// and once the ragdoll has been switched on, later in the same frame, its
// chest is given a shove that way. Only the look: limbs never touch a
// living fighter, and nothing here draws a random number.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Object;
class RigidBody;
}  // namespace engine

namespace game {

class ToppleLook {
public:
    static constexpr float kShove = 2.2f;  // metres per second along the blow
    static constexpr float kLift = 0.6f;   // and up, so the body tips rather than slides

    void Hit(engine::Object& attacker, engine::Object& target);
    // The body is about to go limp; bones are its ragdoll bodies (first the
    // pelvis, then the chest). Without a blow on record it falls backwards.
    void Fell(engine::Object& body, const std::vector<engine::Weak<engine::RigidBody>>& bones);
    // The same, the way it was going (a unit caught on the run pitches forward).
    void Fell(engine::Object& body, const std::vector<engine::Weak<engine::RigidBody>>& bones,
              const engine::Vec3& direction);
    // After the frame's events: shoves the bodies that fell.
    void Update();

private:
    struct Blow {
        engine::Weak<engine::Object> target;
        engine::Vec3 direction{0.f};
    };
    struct Pending {
        engine::Weak<engine::RigidBody> chest;
        engine::Vec3 direction{0.f};
    };
    std::vector<Blow> blows_;
    std::vector<Pending> pending_;
};

}  // namespace game
