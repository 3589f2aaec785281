/*
 * Writes the remote settings and the registration's stored values into the state dump.
 * DumpIntegration fills two sections of the caller's JSON: one joins the settings request with the
 * shared APIData, the other reads the scene's key-value store. Credentials pass through Shown on
 * the way, so the dump tells only whether they are set.
 */
#include "app/StateDump.h"
#include "engine/core/Scene.h"
#include "engine/platform/LocalClock.h"
#include "engine/store/KeyValueStore.h"
#include "game/integration/APIData.h"
#include "game/integration/ServerReqData.h"

namespace app {

namespace {
// A credential shows only whether it is set.
const char* Shown(const engine::SecretString& secret) {
    return secret.empty() ? "" : "(set)";
}

Json ApiDataJson(const game::APIData& a) {
    Json j;
    j["isAdEnabled"] = a.isAdEnabled;
    j["SingularTime"] = a.SingularTime;
    j["SingularAdCount"] = a.SingularAdCount;
    j["SingularAPIKey"] = Shown(a.SingularAPIKey);
    j["SingularSecretKey"] = Shown(a.SingularSecretKey);
    j["TenjinTime"] = a.TenjinTime;
    j["TenjinAdCount"] = a.TenjinAdCount;
    j["TenjinId"] = Shown(a.TenjinId);
    j["KochavaTime"] = a.KochavaTime;
    j["KochavaAdCount"] = a.KochavaAdCount;
    j["KochavaId"] = Shown(a.KochavaId);
    j["AdjustTime"] = a.AdjustTime;
    j["AdjustAdCount"] = a.AdjustAdCount;
    j["AdjustId"] = Shown(a.AdjustId);
    j["Sandbox"] = a.Sandbox;
    j["TestingTime"] = a.TestingTime;
    j["TestingAdCount"] = a.TestingAdCount;
    j["shareURL"] = a.shareURL;
    return j;
}
}  // namespace

void DumpIntegration(engine::Scene& scene, Json& j) {
    auto* request = game::ServerReqData::instance(scene);
    const auto apiData = game::APIData::Shared(scene);
    // With neither object in the scene nothing is written, the registration section included. The
    // test comes before j is indexed, because indexing would already create the key.
    if (!request && !apiData) return;
    Json& s = j["remoteSettings"];
    if (request) {
        s["request"] = game::ToString(request->requestState);
        s["testMode"] = request->TestMode;
        // In any other state result, status and host are left out, not written as null, so a
        // reader must test whether the keys exist.
        const bool answered = request->requestState == game::EnumSettingsRequest::Applied ||
                              request->requestState == game::EnumSettingsRequest::Rejected ||
                              request->requestState == game::EnumSettingsRequest::Failed;
        if (answered) {
            s["result"] = engine::ToString(request->lastResult.kind);
            s["status"] = request->lastResult.status;
            s["host"] = request->lastResult.host;
        }
    }
    if (apiData) s["apiData"] = ApiDataJson(*apiData);
    // What the registration reads and keeps per install (it lives elsewhere;
    // these are the stored values as they stand).
    engine::KeyValueStore& store = scene.Store();
    Json& reg = j["registration"];
    // The service name serves as both the store key and the JSON key, so renaming one here changes
    // the other.
    for (const char* service : {"Singular", "Kochava", "Tenjin", "Adjust"})
        reg[service] = store.GetString(service, "FirstTime");
    reg["AdClose"] = store.GetInt("AdClose", 0);
    // The seconds reading behind the registration windows, when pinned.
    if (auto* clock = scene.GetSystem<engine::LocalClock>(); clock && clock->Pinned())
        reg["clockSeconds"] = clock->Seconds();
}

}  // namespace app
