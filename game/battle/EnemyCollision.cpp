/*
 * The touched enemy is flagged, not this one, so it drops its grid walk on EnemyLogic's next pass;
 * contacts without EnemyRefs change nothing.
 */
#include "game/battle/EnemyCollision.h"

#include "engine/physics/Collision.h"
#include "game/battle/EnemyRefs.h"

namespace game {

void EnemyCollision::OnCollisionEnter(const engine::Collision& collision) {
    engine::Object* other = collision.OtherObject();
    EnemyRefs* enemy = other ? other->GetComponent<EnemyRefs>() : nullptr;
    if (!enemy) return;
    enemy->inPreFightPorition = true;
    if (engine::RigidBody* body = rigB.Get()) body->SetVelocity(engine::Vec3(0.f));
}

}  // namespace game
