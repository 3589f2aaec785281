/*
 * Keeps the attribution state of four services in the key-value store and turns it into start and
 * event calls on the services layer. Initialized has Decide store one decision per service and
 * then runs InitSDK, which compares the closed-ad count with the thresholds, starts the matching
 * services and sets their start flags. StartSDK goes by those flags alone, so it depends neither
 * on the count nor on the decisions. AdcountImpression is separate: it matches the number it is
 * given against its own list of thresholds and reports to Firebase.
 */
#include "game/integration/Integration.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/platform/LocalClock.h"
#include "engine/services/Services.h"

namespace game {

namespace {
// Stored per world, so two worlds do not share an instance; the pointer is weak and does not own
// the component.
struct IntegrationInstance {
    engine::Weak<Integration> current;
};
}  // namespace

Integration* Integration::instance(engine::Scene& world) {
    return world.World().Get<IntegrationInstance>().current.Get();
}

void Integration::OnCreated() {
    auto& slot = GetScene().World().Get<IntegrationInstance>().current;
    // The first instance wins. A later copy returns before it touches the slot or asks to survive
    // scene loads.
    if (slot.Get()) {
        GetScene().Destroy(GetObject());
        return;
    }
    GetScene().SurviveSceneLoads(GetObject());
    slot = this;
}

void Integration::OnDestroyed() {
    auto& slot = GetScene().World().Get<IntegrationInstance>().current;
    // A rejected copy ends up here too; without this comparison its destruction would empty the
    // slot that still belongs to the first instance.
    if (slot.Get() == this) slot.Reset();
}

engine::Services* Integration::Layer() const {
    return GetScene().GetSystem<engine::Services>();
}

void Integration::Initialized() {
    if (!apiData) {
        engine::log::Warning("Integration: no settings; registration skipped");
        return;
    }
    const engine::LocalClock* clock = GetScene().GetSystem<engine::LocalClock>();
    const int s = clock ? clock->Seconds() : engine::LocalClock().Seconds();
    const APIData& a = *apiData;
    Decide(SingularKey, "Singular", "Greeneye", a.SingularTime, a.SingularAdCount, s);
    Decide(KochavaKey, "Kochava", "Blueeye", a.KochavaTime, a.KochavaAdCount, s);
    Decide(TenjinKey, "Tenjin", "Pinkeye", a.TenjinTime, a.TenjinAdCount, s);
    Decide(AdjustKey, "Adjust", "Whiteeye", a.AdjustTime, a.AdjustAdCount, s);
    // Run at once, so a service whose threshold equals the count already stored starts now instead
    // of waiting for another closed ad.
    InitSDK();
}

// Only the window and the seconds decide; adCount appears in the log line alone and is compared
// later, in InitSDK. With a window of 30, a reading of 30 registers the service and 31 does not.
void Integration::Decide(const std::string& key, const char* name, const char* tag, int window, int adCount,
                         int seconds) {
    engine::KeyValueStore& store = GetScene().Store();
    // A missing key reads as FirstTime through the default, so a new install needs no setup.
    const std::string v = store.GetString(key, FirstTime);
    const std::string service = name;
    if (v != FirstTime) {
        engine::log::Info(service + " Not opening first time");
    } else if (seconds <= window) {
        store.SetString(key, Registered);
        engine::log::Info(tag);
        engine::log::Info(service + " time   " + std::to_string(window) + "  " + service + " ad count   " +
                          std::to_string(adCount));
    } else {
        store.SetString(key, NotRegistered);
    }
}

void Integration::InitSDK() {
    if (!apiData) return;
    engine::KeyValueStore& store = GetScene().Store();
    // Read once for all four tests. These are independent, so services with equal thresholds start
    // in the same call.
    const int c = keys::AdClose.Read(store);
    const APIData& a = *apiData;
    engine::Services* layer = Layer();
    if (c == a.KochavaAdCount && store.GetString(KochavaKey, FirstTime) == Registered) {
        engine::log::Info("Kochava Registered with adcount");
        StartKochava();
        store.SetInt(KochavaRegInit, 1);
        if (layer) layer->Kochava().Event("Blueeye");
        if (layer) layer->Firebase().LogEvent("Redeye");
    }
    if (c == a.SingularAdCount && store.GetString(SingularKey, FirstTime) == Registered) {
        engine::log::Info("Singular Initialization");
        store.SetInt(SingularRegInit, 1);
        StartSingular();
        if (layer) layer->Singular().Event("GreenEye");
        engine::log::Info("GREENEYE");
        if (layer) layer->Firebase().LogEvent("Blackeye");
    }
    if (c == a.TenjinAdCount && store.GetString(TenjinKey, FirstTime) == Registered) {
        StartTenjin();
        if (layer) layer->Tenjin().Event("Pinkeye");
        store.SetInt(TenjinRegInit, 1);
        if (layer) layer->Firebase().LogEvent("Pinkeye");
    }
    if (c == a.AdjustAdCount && store.GetString(AdjustKey, FirstTime) == Registered) {
        StartAdjust();
        engine::log::Info("Adjust Init");
        if (layer) layer->Adjust().Event("whiteeye");
        engine::log::Info("Adjust Event Trigger");
        store.SetInt(AdjustRegInit, 1);
    }
}

void Integration::StartSDK() {
    if (!apiData) return;
    engine::KeyValueStore& store = GetScene().Store();
    // A missing flag reads as 0, so a service InitSDK has not started yet stays unstarted here.
    if (store.GetInt(KochavaRegInit, 0) == 1) StartKochava();
    if (store.GetInt(SingularRegInit, 0) == 1) StartSingular();
    if (store.GetInt(TenjinRegInit, 0) == 1) StartTenjin();
    if (store.GetInt(AdjustRegInit, 0) == 1) StartAdjust();
}

// Like the other three start methods, it uses apiData unchecked; InitSDK and StartSDK test it
// before calling.
void Integration::StartKochava() {
    if (engine::Services* layer = Layer())
        layer->Kochava().Start(nullptr,
                               {{"appGuid", &apiData->KochavaId}, {"editorAppGuid", &apiData->KochavaId}});
}

void Integration::StartSingular() {
    if (engine::Services* layer = Layer())
        layer->Singular().Start(
            nullptr, {{"apiKey", &apiData->SingularAPIKey}, {"secretKey", &apiData->SingularSecretKey}});
}

void Integration::StartTenjin() {
    // Set even without a services layer, which is why the milestone code tests both the layer and
    // this flag.
    tenjinInstance = true;
    if (engine::Services* layer = Layer()) layer->Tenjin().Start(nullptr, {{"apiKey", &apiData->TenjinId}});
}

void Integration::StartAdjust() {
    nlohmann::ordered_json options;
    // Only 0 selects production; every other value gives the sandbox.
    options["environment"] = apiData->Sandbox == 0 ? "production" : "sandbox";
    if (engine::Services* layer = Layer()) layer->Adjust().Start(options, {{"appToken", &apiData->AdjustId}});
}

// Names and thresholds are paired by index, and every match is sent: with AdCount {5, 10, 10}, a
// count of 10 sends names 1 and 2. Nothing records what was sent, so calling again with the same
// count sends the events again.
void Integration::AdcountImpression(int addcount) {
    if (!apiData) return;
    const APIData& a = *apiData;
    engine::Services* layer = Layer();
    for (std::size_t i = 0; i < a.AdCountEventName.size(); ++i) {
        // Must come before AdCount is indexed below. Thresholds beyond the last name are ignored
        // without a warning.
        if (i >= a.AdCount.size()) {
            engine::log::Warning("Integration: AdCountEventName " + std::to_string(i) +
                                 " has no threshold in AdCount; skipped");
            continue;
        }
        if (a.AdCount[i] == addcount && layer) layer->Firebase().LogEvent(a.AdCountEventName[i]);
    }
}

// The result points into the caller's list and is valid only while that list is left unchanged.
const std::string* Integration::NameAt(const std::vector<std::string>& names, const char* list,
                                       std::size_t i) const {
    if (i < names.size()) return &names[i];
    engine::log::Warning(std::string("Integration: ") + list + " has no name at " + std::to_string(i) + " (" +
                         std::to_string(names.size()) + " names); milestone skipped");
    return nullptr;
}

}  // namespace game
