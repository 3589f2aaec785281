#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/ColourSpace.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawLift.h"
#include "engine/render/MeshLook.h"
#include "engine/render/ParticleBurst.h"

namespace engine {

void RenderQueue::Gather(Scene& scene) {
    items_.clear();
    tagged_ = nullptr;
    firstCamera_ = nullptr;
    sun_ = nullptr;
    particles_ = 0;
    const Mat4 identity(1.f);
    for (std::size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.Root(i), identity, Vec3(0.f));
}

void RenderQueue::Visit(Object& o, const Mat4& parentWorld, const Vec3& parentLift) {
    // A marked object's whole subtree goes with it; its ancestors were
    // checked on the way down.
    if (!o.ActiveSelf() || o.IsMarkedForDestroy()) return;
    const Mat4 world = parentWorld * math::Compose(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
    Vec3 lift = parentLift;
    const std::size_t first = items_.size();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.IsEnabled() || c.IsMarkedForDestroy()) continue;
        if (auto* look = dynamic_cast<MeshLook*>(&c)) {
            Push(world, static_cast<int>(look->shape), look->size, look->colour, 0.f, true);
        } else if (auto* burst = dynamic_cast<ParticleBurst*>(&c)) {
            const Vec3 origin(world[3]);
            for (const ParticleBurst::Particle& p : burst->Particles()) {
                const float s = burst->DrawSize(p);
                if (s <= 0.f) continue;
                const Quat turn = glm::angleAxis(glm::radians(p.spin * p.age), p.axis);
                Push(math::Compose(origin + p.offset, turn, Vec3(1.f)), static_cast<int>(burst->shape),
                     Vec3(s), burst->colour, glm::clamp(burst->glow, 0.f, 1.f), false);
                ++particles_;
            }
        } else if (auto* camera = dynamic_cast<Camera*>(&c)) {
            if (!firstCamera_) firstCamera_ = camera;
            if (!tagged_ && o.Tag() == "MainCamera") tagged_ = camera;
        } else if (auto* light = dynamic_cast<DirectionalLight*>(&c)) {
            if (!sun_) sun_ = light;
        } else if (auto* own = dynamic_cast<DrawLift*>(&c)) {
            lift += own->offset;
        }
    }
    // The object's own lift counts for its own looks too, wherever it sits
    // among its components.
    for (std::size_t i = first; i < items_.size(); ++i) items_[i].lift = lift;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(o.Child(i), world, lift);
}

namespace {
// Ground cover: a flat, level box lying on the ground (road, grass, the
// board and its cells): at most 1 m thick, at least eight times wider than
// thick both ways, its top less than 0.5 m above y = 0 (where courses lie).
// Its shadow could only fall on what lies under it, which it hides, while it
// covers much of the shadow map, the costliest thing to draw into it.
bool IsGroundCover(const Vec3& centre, const Vec3& column0, const Vec3& column1, const Vec3& column2) {
    const Vec3 extent = glm::abs(column0) + glm::abs(column1) + glm::abs(column2);  // world box, full size
    return extent.y <= 1.f && extent.x >= 8.f * extent.y && extent.z >= 8.f * extent.y &&
           centre.y + extent.y * 0.5f < 0.5f;
}
}  // namespace

void RenderQueue::Push(const Mat4& world, int shape, const Vec3& size, const Vec3& srgb, float glow,
                       bool castsShadow) {
    Item item;
    if (!item.instance.Set(world, shape, size, colour::SrgbToLinear(srgb), glow)) return;
    const Vec3 c0 = Vec3(world[0]) * size.x, c1 = Vec3(world[1]) * size.y, c2 = Vec3(world[2]) * size.z;
    item.ground = castsShadow && shape == static_cast<int>(MeshLook::Shape::Box) &&
                  IsGroundCover(Vec3(world[3]), c0, c1, c2);
    item.castsShadow = castsShadow && !item.ground;
    const float x = glm::length(c0), y = glm::length(c1), z = glm::length(c2);
    item.radius = 0.5f * std::sqrt(x * x + y * y + z * z);
    item.roundRadius = 0.5f * std::max(x, z);
    item.shape = shape;
    items_.push_back(item);
}

}  // namespace engine
