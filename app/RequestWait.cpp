/*
 * Tells whether network work is pending and paces a script's wait for it: the deadline is fixed
 * when a RequestWait is built, and each Step asks the callback at most once.
 */
#include "app/RequestWait.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "game/integration/ServerReqData.h"

namespace app {

namespace {
constexpr std::chrono::seconds kMargin{5};
}

bool RequestsPending(engine::Scene& scene) {
    if (auto* settings = game::ServerReqData::instance(scene); settings && settings->Pending()) return true;
    auto* client = scene.GetSystem<engine::HttpClient>();
    return client && client->InFlight() > 0;
}

RequestWait::RequestWait(std::string where)
    : deadline_(std::chrono::steady_clock::now() + engine::HttpOptions{}.totalTimeout + kMargin),
      where_(std::move(where)) {}

bool RequestWait::Step(const std::function<bool()>& pending) {
    // An empty callback counts as nothing pending. This test comes before the deadline, so work
    // that ended late gives no warning.
    if (!pending || !pending()) return false;
    if (std::chrono::steady_clock::now() >= deadline_) {
        engine::log::Warning(where_ +
                             "wait-requests: a request is still pending after its timeout; going on");
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

}  // namespace app
