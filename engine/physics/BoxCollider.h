#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: size is the full edge lengths in the object's local units.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.f));

    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);

protected:
    ColliderShape LocalShape(const Vec3& lossyScale) const override;

private:
    Vec3 size_{1.f};
};

}  // namespace engine
