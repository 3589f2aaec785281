#pragma once
// Downloads the remote settings record once per start of the game and copies
// it into the world's APIData.
//
// One per world: when created, a copy finds the class-level instance already
// there and destroys its own object (so a reloaded scene's copy never
// downloads); the first one survives scene loads. The instance reads as
// absent once its object is gone.
//
// GetData (started on the first frame) and its failure policy:
//  - no address: one information line, no request;
//  - the request runs on the engine's HttpClient and the routine only looks
//    at it once a frame, so no frame ever waits for the network;
//  - only a success (2xx, whole body) is read. A connection error, a
//    protocol error (a status outside 2xx, a bad redirect) or a
//    data-processing error (a body over the cap) copies nothing: a server's
//    error page must not take decisions that are kept for the life of an
//    install. Each is one warning naming the host and the status or fault;
//  - a success whose body is not a record (see ServerDataReader) copies
//    nothing either: one warning naming the fault or the key, never a value;
//  - the body is never logged: it carries credentials;
//  - once a record was applied, the surviving Integration (if any) runs
//    Initialized() and then StartSDK().
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpResult.h"
#include "game/integration/APIData.h"
#include "game/integration/EnumSettingsRequest.h"
#include "game/integration/ServerData.h"

namespace engine {
class HttpRequest;
}

namespace game {

class ServerReqData : public engine::Component {
public:
    static ServerReqData* instance(engine::Scene& world);

    ServerData serverData;
    std::shared_ptr<APIData> apiData;
    std::string url;
    bool TestMode = false;

    engine::Routine GetData();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Download state, for the state dump and scripted waits.
    engine::HttpOptions httpOptions;  // the request's limits
    EnumSettingsRequest requestState = EnumSettingsRequest::NotStarted;
    engine::HttpResult lastResult;  // its body is dropped once read
    // True until this start's download has ended one way or another.
    bool Pending() const;

private:
    void Apply(const engine::HttpResult& result);
    void Reject(EnumSettingsRequest state, const std::string& host, const std::string& why);

    std::shared_ptr<const engine::HttpRequest> request_;
};

}  // namespace game
