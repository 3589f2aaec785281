#pragma once
// Contacts between a capsule and a box, with a short cut for the commonest
// case of a fight: a fallen body's limb lying on the ground, or on the top of
// a prop, well inside that top face.
//
// The short cut: while the box is static and the capsule's bounds, in the
// box's frame, lie over the box's top face (its local +y face), inset on
// every side by more than the capsule reaches below the face, and no lower
// than the box's middle, the nearest part of the box to any point of the
// capsule is that face. The contact is then the capsule's deepest point
// toward the face, measured to the face's plane, with the face's normal:
// one point a step, as Bullet's own test against a plane finds it, in place
// of Bullet's general search (GJK, and EPA when they overlap) between two
// convex shapes. Everywhere else (near an edge or a side of the box, below
// its middle, a box that moves) the general search runs as before.
//
// Both ways add their points to the one contact manifold of the pair, which
// this algorithm owns, so a capsule that slides from one case to the other
// keeps its contacts, and Bullet refreshes (and drops) them as for any pair.
//
// Registered for the capsule-box and box-capsule shape pairs of one
// dispatcher (Register); the general algorithm comes from the collision
// configuration's own create function for the same pair.
#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class BoxFaceAlgorithm : public btActivatingCollisionAlgorithm {
public:
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc& general) : general(general) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btCollisionAlgorithmCreateFunc& general;
    };
    // The create functions of one dispatcher: keep them as long as it lives.
    struct Functions {
        explicit Functions(btCollisionConfiguration& config);
        CreateFunc capsuleBox, boxCapsule;
    };
    static void Register(btCollisionDispatcher& dispatcher, Functions& functions);

    BoxFaceAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                     const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& general);
    ~BoxFaceAlgorithm() override;
    BoxFaceAlgorithm(const BoxFaceAlgorithm&) = delete;
    BoxFaceAlgorithm& operator=(const BoxFaceAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Whether the short cut holds for a convex shape at convexInBox, the
    // convex's pose in the box's frame (see above; the box's motion aside).
    static bool OverTopFace(const btConvexShape& convex, const btTransform& convexInBox,
                            const btBoxShape& box);

private:
    // The capsule's deepest point toward the top face, added to the manifold
    // when it is within the manifold's contact distance of the face's plane.
    void TouchTopFace(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& box,
                      const btTransform& convexInBox, bool boxIsBody0, btManifoldResult& result);

    btPersistentManifold* manifold_ = nullptr;
    btCollisionAlgorithm* general_ = nullptr;
};

}  // namespace engine::detail
