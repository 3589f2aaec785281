/*
 * Holds one shared settings object in each world, copied from the editor values on first request.
 * Callers share that object, so a change made through one pointer is seen by all.
 */
#include "game/integration/APIData.h"

#include "engine/core/Scene.h"

namespace game {

namespace {
struct APIDataInstance {
    std::shared_ptr<APIData> data;
};
}  // namespace

std::shared_ptr<APIData> APIData::Shared(engine::Scene& world, const APIData& editorValues) {
    auto& slot = world.World().Get<APIDataInstance>().data;
    if (!slot) slot = std::make_shared<APIData>(editorValues);
    return slot;
}

std::shared_ptr<APIData> APIData::Shared(engine::Scene& world) {
    return world.World().Get<APIDataInstance>().data;
}

}  // namespace game
