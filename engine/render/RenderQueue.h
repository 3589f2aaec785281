#pragma once
// One frame's worth of what to draw, gathered in a single walk over the
// scene: every enabled MeshLook and every live particle as a MeshInstance
// with its bounding sphere, the camera to draw from and the sun.
//
// The walk follows the scene's own rules for what is live (active objects,
// enabled components, nothing marked for destruction) and builds each world
// matrix from its parent's as it goes down, instead of asking every object
// for its world matrix (which walks up to the root each time). Its lists
// keep their capacity, so a steady scene allocates nothing here.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshInstance.h"

namespace engine {

class Camera;
class DirectionalLight;
class Object;
class Scene;

class RenderQueue {
public:
    struct Item {
        MeshInstance instance;
        float radius = 0.f;       // of the bounding sphere around instance.Centre()
        float roundRadius = 0.f;  // of a round shape's cross-section (picks its detail)
        int shape = 0;            // MeshLook::Shape
        // Particles cast none (too small and brief to need it), nor does
        // ground cover (see RenderQueue.cpp).
        bool castsShadow = true;
        // Ground cover (see RenderQueue.cpp): what the ground shadows fall on.
        bool ground = false;
        // Drawn moved by this (a DrawLift above it); its shadow is not.
        Vec3 lift{0.f};
    };

    void Gather(Scene& scene);

    const std::vector<Item>& Items() const { return items_; }
    // The same camera Camera::Main picks: the first enabled one on an object
    // tagged "MainCamera", else the first enabled one; null when none.
    Camera* MainCamera() const { return tagged_ ? tagged_ : firstCamera_; }
    // The first enabled directional light, or null.
    DirectionalLight* Sun() const { return sun_; }
    std::size_t ParticleCount() const { return particles_; }

private:
    void Visit(Object& o, const Mat4& parentWorld, const Vec3& parentLift);
    void Push(const Mat4& world, int shape, const Vec3& size, const Vec3& srgb, float glow, bool castsShadow);

    std::vector<Item> items_;
    Camera* tagged_ = nullptr;
    Camera* firstCamera_ = nullptr;
    DirectionalLight* sun_ = nullptr;
    std::size_t particles_ = 0;
};

}  // namespace engine
