/*
 * Runs the settings download as a routine and records its progress in requestState. OnFirstFrame
 * starts GetData, which polls the request and passes the finished result to Apply. Apply either
 * fills serverData and apiData and then starts Integration, or ends in Reject. A weak per-world
 * slot, claimed in OnCreated and released in OnDestroyed, identifies the instance in charge.
 */
#include "game/integration/ServerReqData.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/net/HttpClient.h"
#include "game/integration/Integration.h"
#include "game/integration/ServerDataReader.h"

namespace game {

namespace {
struct ServerReqDataInstance {
    engine::Weak<ServerReqData> current;
};

std::string From(const std::string& host) {
    return host.empty() ? "Remote settings: " : "Remote settings from " + host + ": ";
}
}  // namespace

ServerReqData* ServerReqData::instance(engine::Scene& world) {
    return world.World().Get<ServerReqDataInstance>().current.Get();
}

void ServerReqData::OnCreated() {
    auto& slot = GetScene().World().Get<ServerReqDataInstance>().current;
    if (slot.Get()) {
        GetScene().Destroy(GetObject());
        return;
    }
    GetScene().SurviveSceneLoads(GetObject());
    slot = this;
}

void ServerReqData::OnFirstFrame() {
    StartRoutine(GetData());
}

void ServerReqData::OnDisabled() {
    // The routine ends with the component; so does its request.
    request_.reset();
    // Without this the state would stay InFlight and Pending() would remain true, although the
    // request has been dropped.
    if (requestState == EnumSettingsRequest::InFlight) requestState = EnumSettingsRequest::Failed;
}

void ServerReqData::OnDestroyed() {
    auto& slot = GetScene().World().Get<ServerReqDataInstance>().current;
    // A duplicate destroyed by OnCreated must not clear the slot of the first one.
    if (slot.Get() == this) slot.Reset();
}

bool ServerReqData::Pending() const {
    return requestState == EnumSettingsRequest::NotStarted || requestState == EnumSettingsRequest::InFlight;
}

engine::Routine ServerReqData::GetData() {
    if (url.empty()) {
        requestState = EnumSettingsRequest::NoAddress;
        engine::log::Info("Remote settings: no address set, no request made");
        co_return;
    }
    auto* client = GetScene().GetSystem<engine::HttpClient>();
    if (!client) {
        Reject(EnumSettingsRequest::Failed, "", "no network layer in this run");
        co_return;
    }
    request_ = client->Get(url, httpOptions);
    requestState = EnumSettingsRequest::InFlight;
    // A request can already be done at this point; then there is no requesting line and no frame
    // wait, and Apply follows directly.
    if (!request_->Done()) engine::log::Info("Remote settings: requesting from " + request_->Host());
    while (!request_->Done()) co_await engine::WaitFrames(1);
    Apply(request_->Result());
    request_.reset();
}

void ServerReqData::Apply(const engine::HttpResult& result) {
    lastResult = result;
    // Only the stored copy loses its body; the reader below still needs result.body.
    lastResult.body.clear();
    if (result.kind != engine::HttpResultKind::Success) {
        // A connection error ends as Failed; the other unsuccessful kinds, and a body that gives
        // no record below, end as Rejected.
        Reject(result.kind == engine::HttpResultKind::ConnectionError ? EnumSettingsRequest::Failed
                                                                      : EnumSettingsRequest::Rejected,
               result.host, std::string(engine::ToString(result.kind)) + " (" + result.reason + ")");
        return;
    }
    ServerDataRead read = ServerDataReader::Read(result.body);
    if (!read.record) {
        Reject(EnumSettingsRequest::Rejected, result.host, read.problem);
        return;
    }
    serverData = std::move(*read.record);
    // The settings have to be in place before StartSDK runs below. Without apiData the record is
    // kept in serverData only.
    if (apiData) ServerDataReader::CopyInto(serverData, *apiData, TestMode);
    requestState = EnumSettingsRequest::Applied;
    engine::log::Info(From(result.host) + "applied");
    if (Integration* integration = Integration::instance(GetScene())) {
        integration->Initialized();
        integration->StartSDK();
    }
}

void ServerReqData::Reject(EnumSettingsRequest state, const std::string& host, const std::string& why) {
    // Touches only the state, so serverData and apiData keep what they held before.
    requestState = state;
    engine::log::Warning(From(host) + why + "; nothing applied");
}

}  // namespace game
