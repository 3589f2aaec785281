/*
 * Lets one object per tag outlive scene loads: a count of 1 keeps this object, 2 destroys it.
 */
#include "game/flow/GlobalGameObject.h"

#include "engine/core/Scene.h"

namespace game {

void GlobalGameObject::OnCreated() {
    engine::Scene& scene = GetScene();
    engine::Object& self = GetObject();
    if (scene.FindObjectsWithTag(self.Tag()).size() >= 2)
        scene.Destroy(self);
    else
        scene.SurviveSceneLoads(self);
}

}  // namespace game
