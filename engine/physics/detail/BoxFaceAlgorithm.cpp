/*
 * Answers Bullet's requests for capsule-box contacts. Register puts two create functions in the
 * dispatcher's table, one for each order of the pair, and these build an algorithm holding a
 * contact manifold and a general algorithm that shares it. On each processCollision a static box
 * is first tested with OverTopFace; then either TouchTopFace adds a single point or the general
 * algorithm does the work, and the manifold is refreshed in both cases.
 */
#include "engine/physics/detail/BoxFaceAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <new>

namespace engine::detail {

btCollisionAlgorithm* BoxFaceAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory comes from the dispatcher because Bullet destroys an algorithm in place and hands
    // its memory back there.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxFaceAlgorithm));
    return new (memory) BoxFaceAlgorithm(ci, body0, body1, general);
}

// The general functions are read from the configuration, not from the dispatcher's table, so
// registering over that table cannot make the general path lead back here.
BoxFaceAlgorithm::Functions::Functions(btCollisionConfiguration& config)
    : capsuleBox(*config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)),
      boxCapsule(*config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE)) {}

void BoxFaceAlgorithm::Register(btCollisionDispatcher& dispatcher, Functions& functions) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &functions.capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &functions.boxCapsule);
}

BoxFaceAlgorithm::BoxFaceAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                   const btCollisionObjectWrapper* body0,
                                   const btCollisionObjectWrapper* body1,
                                   btCollisionAlgorithmCreateFunc& general)
    : btActivatingCollisionAlgorithm(ci, body0, body1) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    // The general algorithm works on this manifold and leaves it to us.
    btCollisionAlgorithmConstructionInfo inner = ci;
    inner.m_manifold = manifold_;
    general_ = general.CreateCollisionAlgorithm(inner, body0, body1);
}

BoxFaceAlgorithm::~BoxFaceAlgorithm() {
    // The general algorithm goes first, as it works on the manifold released below.
    if (general_) {
        general_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(general_);
    }
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

bool BoxFaceAlgorithm::OverTopFace(const btConvexShape& convex, const btTransform& convexInBox,
                                   const btBoxShape& box) {
    btVector3 lo, hi;
    convex.getAabb(convexInBox, lo, hi);
    if (lo.y() <= btScalar(0)) return false;  // down to the box's middle or below
    const btVector3 half = box.getHalfExtentsWithMargin();
    // A point below the face is nearest to it only while every side is farther away than that
    // depth. With half extents (5, 0.5, 5) and lo.y 0.45, reach is 0.05, so x and z must stay
    // strictly within 4.95 of the centre. Bounds wholly above the face give a reach of 0.
    const btScalar reach = std::max(half.y() - lo.y(), btScalar(0));  // below the face's plane
    return lo.x() > -half.x() + reach && hi.x() < half.x() - reach && lo.z() > -half.z() + reach &&
           hi.z() < half.z() - reach;
}

void BoxFaceAlgorithm::TouchTopFace(const btCollisionObjectWrapper& convex,
                                    const btCollisionObjectWrapper& box, const btTransform& convexInBox,
                                    bool boxIsBody0, btManifoldResult& result) {
    const btVector3 up(0, 1, 0);
    const btScalar top =
        static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin().y();
    const auto& shape = *static_cast<const btConvexShape*>(convex.getCollisionShape());
    // The transpose turns the downward direction into the convex's own frame, where the support
    // point is found; convexInBox brings that point back.
    const btVector3 deepest =
        convexInBox(shape.localGetSupportingVertex(convexInBox.getBasis().transpose() * -up));
    // Negative when overlapping: a deepest y of 0.45 under a top of 0.5 gives -0.05.
    const btScalar distance = deepest.y() - top;
    if (distance >= manifold_->getContactBreakingThreshold()) return;
    const btTransform& boxWorld = box.getWorldTransform();
    const btVector3 normal = boxWorld.getBasis() * up;  // from the face toward the capsule
    // Bullet's points are given on the second body, with its normal.
    if (boxIsBody0)
        result.addContactPoint(-normal, boxWorld(deepest), distance);
    else
        result.addContactPoint(normal, boxWorld(btVector3(deepest.x(), top, deepest.z())), distance);
}

void BoxFaceAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                        btManifoldResult* result) {
    const bool boxIsBody0 = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper& box = boxIsBody0 ? *body0 : *body1;
    const btCollisionObjectWrapper& convex = boxIsBody0 ? *body1 : *body0;
    // Must be set before either path adds a point, since the result writes into this manifold.
    result->setPersistentManifold(manifold_);
    bool shortCut = false;
    if (box.getCollisionObject()->isStaticObject()) {
        const btTransform convexInBox = box.getWorldTransform().inverseTimes(convex.getWorldTransform());
        shortCut = OverTopFace(*static_cast<const btConvexShape*>(convex.getCollisionShape()), convexInBox,
                               *static_cast<const btBoxShape*>(box.getCollisionShape()));
        if (shortCut) TouchTopFace(convex, box, convexInBox, boxIsBody0, *result);
    }
    if (!shortCut) general_->processCollision(body0, body1, info, result);
    // Drops old points that have separated, even when this step added none.
    result->refreshContactPoints();
}

btScalar BoxFaceAlgorithm::calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                                 const btDispatcherInfo& info, btManifoldResult* result) {
    return general_->calculateTimeOfImpact(body0, body1, info, result);
}

void BoxFaceAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // The general algorithm is not asked for its own, which would list the shared manifold twice.
    if (manifold_) manifolds.push_back(manifold_);
}

}  // namespace engine::detail
