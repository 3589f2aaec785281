#pragma once
// Plain descriptions of the pieces every template is made of, as read from
// assets/. A part is one scene object: placement, an optional look, collider
// and body, optional trap roles, and child parts. Builders turn these into
// objects; nothing here touches a scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshLook.h"
#include "game/course/TrapMotion.h"

namespace content {

struct LookDesc {
    engine::MeshLook::Shape shape = engine::MeshLook::Shape::Box;
    engine::Vec3 size{1.f};
    engine::Vec3 colour{1.f};
    // A palette role ("skin", "accent"...) still to be resolved to colour by
    // the template that uses the part; empty once resolved.
    std::string role;
};

struct ColliderDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    engine::Vec3 size{1.f};  // box
    float radius = 0.5f;     // sphere, capsule
    float height = 2.f;      // capsule, tip to tip
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    engine::Vec3 center{0.f};
    bool trigger = false;
    bool enabled = true;
};

struct BodyDesc {
    bool kinematic = true;
    bool gravity = false;
    float mass = 1.f;
    std::optional<float> angularDrag;  // the engine's default where unset
};

struct TextDesc {
    std::string text;
    engine::Vec3 colour{1.f};
    float height = 1.f;
};

// A trap sensor. follow names the animated part whose pose the sensor's own
// body follows; empty means the sensor has no body and is carried by the
// part it sits below.
struct SensorDesc {
    std::string follow;
};

struct MotionDesc {
    game::TrapMotion::Kind kind = game::TrapMotion::Kind::Spin;
    engine::Vec3 axis{0.f, 1.f, 0.f};
    float speed = 90.f;
    float amplitude = 45.f;
    float period = 2.f;
    float phase = 0.f;
};

struct PartDesc {
    std::string name;
    engine::Vec3 position{0.f};
    engine::Vec3 euler{0.f};
    engine::Vec3 scale{1.f};
    int layer = -1;  // -1: the parent object's layer
    std::optional<std::string> tag;
    std::optional<LookDesc> look;
    std::optional<ColliderDesc> collider;
    std::optional<BodyDesc> body;
    std::optional<TextDesc> text;
    std::optional<SensorDesc> sensor;
    std::optional<MotionDesc> motion;
    std::vector<PartDesc> children;
};

}  // namespace content
