#pragma once
// Decides which pairs of Bullet objects Bullet looks at, before any contact is
// computed. A pair is considered when the layers collide in the matrix, the
// two are not parts of the same body, not both static, and either one is
// dynamic or one is a trigger (so kinematic bodies touch triggers and static
// triggers, but two kinematic solids, like two static ones, never touch).
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CollisionMatrix.h"

namespace engine::detail {

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const CollisionMatrix& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const CollisionMatrix& matrix_;
};

}  // namespace engine::detail
