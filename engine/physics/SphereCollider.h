#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; the radius is scaled by the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = Vec3(0.f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    ColliderShape LocalShape(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
