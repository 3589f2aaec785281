#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace engine {
class Collider;
struct Collision;
class Object;
class RigidBody;
}  // namespace engine

namespace game {

class TrapRefs;

// A contact sensor on one moving part of a trap. Every sensor of every trap
// in a world reports through that world's one class-level event, so a single
// trap rule serves all levels.
//
// Template contract: rigidBody set (a kinematic body on the sensor's own
// object) implies parent set (the animated part the body follows); a sensor
// without a body sits below its part and is carried by the part's pose.
//
// Every frame a sensor with a body moves that body (a kinematic move, not a
// teleport) to its parent's world position and rotation. A trigger entry
// and the start of a solid collision both raise the event with the other
// collider; with no subscriber nothing happens.
class TrappsCollisionTriggerCatcher : public engine::Component {
public:
    // (the collider that touched the part, the trap)
    static engine::Event<engine::Collider*, TrapRefs*>& OnTriggerEnterEvent(engine::Scene& world) {
        return world.World().Get<TriggerEnterSlot>().event;
    }

    engine::Weak<TrapRefs> trap;
    engine::Weak<engine::Object> parent;
    engine::Weak<engine::RigidBody> rigidBody;

    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    struct TriggerEnterSlot {
        engine::Event<engine::Collider*, TrapRefs*> event;
    };
};

}  // namespace game
