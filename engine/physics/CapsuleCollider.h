#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis. height is the full length tip to tip (caps
// included; never less than 2 * radius in effect). The height is scaled by the
// scale along the axis, the radius by the larger of the other two.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, Direction direction = Direction::Y,
                    const Vec3& center = Vec3(0.f));

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);

protected:
    ColliderShape LocalShape(const Vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
