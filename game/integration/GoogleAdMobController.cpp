/*
 * Drives ads through a load, show and reload cycle. A request stores a pending load, OnUpdate
 * picks up the finished answer, and the handler keeps the ad and subscribes to its events. Showing
 * an interstitial hands it to the ads client; its closed or failed event then runs the caller's
 * callback and requests the next one. One controller is registered per world and survives scene
 * loads. The apiData switch must be on for any interstitial to be requested or shown.
 */
#include "game/integration/GoogleAdMobController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/services/Services.h"
#include "game/flow/ProgressKeys.h"
#include "game/integration/Integration.h"

namespace game {

namespace {
struct AdMobInstance {
    engine::Weak<GoogleAdMobController> current;
};
}  // namespace

GoogleAdMobController* GoogleAdMobController::AdmobManager(engine::Scene& world) {
    return world.World().Get<AdMobInstance>().current.Get();
}

void GoogleAdMobController::OnCreated() {
    auto& slot = GetScene().World().Get<AdMobInstance>().current;
    // A second controller removes itself before it can start the ads client, and it never owns the
    // slot, so OnDestroyed leaves the first one registered.
    if (slot.Get()) {
        GetScene().Destroy(GetObject());
        return;
    }
    GetScene().SurviveSceneLoads(GetObject());
    slot = this;
    // apiData is read here, so it has to be in place before creation for the start-up loads to
    // happen.
    if (apiData && apiData->isAdEnabled) InitAdsSDK();
}

void GoogleAdMobController::OnDestroyed() {
    auto& slot = GetScene().World().Get<AdMobInstance>().current;
    if (slot.Get() == this) slot.Reset();
}

void GoogleAdMobController::OnFirstFrame() {
    if (apiData && apiData->isAdEnabled) keys::RewardedWatched.Write(GetScene().Store(), 0);
}

void GoogleAdMobController::OnEnabled() {
    // The loaded ads' events are dropped with a disable; take them again.
    if (interstitialAd && interstitialEvents_.empty()) SubscribeInterstitial();
    if (rewardedAd && rewardedEvents_.empty()) SubscribeRewarded();
    if (appOpenAd && appOpenEvents_.empty()) SubscribeAppOpen();
}

void GoogleAdMobController::OnDisabled() {
    interstitialEvents_.clear();
    rewardedEvents_.clear();
    appOpenEvents_.clear();
}

// Null in a run without a services layer; callers check it before use.
engine::Services* GoogleAdMobController::Layer() const {
    return GetScene().GetSystem<engine::Services>();
}

void GoogleAdMobController::LogEvent(const char* name) const {
    if (engine::Services* layer = Layer()) layer->Firebase().LogEvent(name);
}

// The client is initialized before the first requests, and one ad of each format is then requested
// up front, so that a later show can find one ready.
void GoogleAdMobController::InitAdsSDK() {
    engine::Services* layer = Layer();
    if (!layer) {
        engine::log::Warning("Ads: no services layer in this run; no ads");
        return;
    }
    // Pause on background, child-directed treatment unspecified and the test
    // devices: the simulated client takes the ids and ignores the rest.
    layer->Ads().Initialize(settings.testDeviceIds);
    engine::log::Info("Initialization complete.");
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestAndLoadAppOpenAd();
}

bool GoogleAdMobController::AdOnScreen() const {
    engine::Services* layer = Layer();
    return layer && layer->Ads().Showing();
}

void GoogleAdMobController::CloseAdOnScreen() {
    if (engine::Services* layer = Layer()) layer->Ads().Close();
}

void GoogleAdMobController::OnUpdate() {
    // Each answer is taken once; a handler may start the next load.
    if (interstitialLoad_ && interstitialLoad_->done) {
        // Moving the load out empties the member first. If the handler starts another load, that
        // new one stays in the member and is not lost, while the local keeps the finished one
        // alive for the handler.
        auto load = std::move(interstitialLoad_);
        InterstitialLoaded(*load);
    }
    if (rewardedLoad_ && rewardedLoad_->done) {
        auto load = std::move(rewardedLoad_);
        RewardedLoaded(*load);
    }
    if (appOpenLoad_ && appOpenLoad_->done) {
        auto load = std::move(appOpenLoad_);
        AppOpenLoaded(*load);
    }
}

// With ads off or no services layer it returns before dropping anything, so an ad already held
// stays. Otherwise the old ad goes first and the show flag stays false until the new answer
// arrives.
void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    engine::Services* layer = Layer();
    if (!apiData || !apiData->isAdEnabled || !layer) {
        engine::log::Info("Ads are off: no Interstitial ad request");
        return;
    }
    engine::log::Info("Requesting Interstitial ad.");
    LogEvent("Interstitial_Requested");
    DestroyInterstitialAd();
    interstitialLoad_ = layer->Ads().Load(engine::AdFormat::Interstitial, apiData->interstitialAndroidAdID,
                                          settings.requestKeyword);
}

void GoogleAdMobController::InterstitialLoaded(const engine::AdLoad& load) {
    if (!load.error.empty()) {
        engine::log::Info("Interstitial ad failed to load with error: " + load.error);
        canShowInterstitialad = false;
        return;
    }
    // No error and no ad means the network had nothing to offer; this case is logged as an event,
    // a load error is not.
    if (!load.ad) {
        LogEvent("Interstitial_NoFill");
        engine::log::Info("Interstitial ad failed to load.");
        canShowInterstitialad = false;
        return;
    }
    engine::log::Info("Interstitial ad loaded.");
    interstitialAd = load.ad;
    canShowInterstitialad = true;
    SubscribeInterstitial();
}

// Needs interstitialAd to be set. Old subscriptions are cleared first, so a repeated call does not
// make a handler run twice.
void GoogleAdMobController::SubscribeInterstitial() {
    engine::SimulatedAd& ad = *interstitialAd;
    interstitialEvents_.clear();
    interstitialEvents_.push_back(ad.opened.Subscribe([] { engine::log::Info("Interstitial ad opening."); }));
    interstitialEvents_.push_back(ad.closed.Subscribe([this] { InterstitialClosed(); }));
    interstitialEvents_.push_back(
        ad.impression.Subscribe([] { engine::log::Info("Interstitial ad recorded an impression."); }));
    interstitialEvents_.push_back(
        ad.clicked.Subscribe([] { engine::log::Info("Interstitial ad recorded a click."); }));
    interstitialEvents_.push_back(
        ad.failedToShow.Subscribe([this](const std::string& m) { InterstitialFailedToShow(m); }));
    // The handler holds the ad weakly, so the subscription does not itself keep the ad alive;
    // revenue is reported only if the ad still exists.
    std::weak_ptr<engine::SimulatedAd> weakAd = interstitialAd;
    interstitialEvents_.push_back(ad.paid.Subscribe([this, weakAd](const engine::AdValue& v) {
        engine::log::Info(std::string("Interstitial ad received a paid event.") +
                          " (currency: " + v.currencyCode + ", value: " + std::to_string(v.valueMicros));
        if (auto shown = weakAd.lock()) ReportRevenue(*shown, v);
    }));
}

// The callback means "carry on", not "an ad was seen": it runs at once when no ad can be shown,
// and otherwise waits for the ad to close or fail. Game flow that waits on it therefore continues
// in each case.
void GoogleAdMobController::ShowInterstitialAd(std::function<void()> callBack) {
    if (AdOnScreen()) {
        // The ad on screen keeps its own callback.
        engine::log::Warning("Interstitial ad: an ad is already on screen");
        if (callBack) callBack();
        return;
    }
    // Stored before Show, because the closed and failed handlers take the callback from this
    // member.
    OnInterstitialAdShowed = callBack;
    if (!apiData || !apiData->isAdEnabled) {
        engine::log::Info("Ads are off: no Interstitial ad shown");
        if (callBack) callBack();
        return;
    }
    engine::Services* layer = Layer();
    if (interstitialAd && canShowInterstitialad && layer) {
        LogEvent("interstitial_shown");
        keys::RewardedWatched.Write(GetScene().Store(), 1);
        layer->Ads().Show(interstitialAd);
        return;
    }
    // The caller is not kept waiting for the load begun below; that ad serves a later call.
    if (callBack) callBack();
    engine::log::Info("Interstitial ad is not ready yet.");
    RequestAndLoadInterstitialAd();
    LogEvent("Interstitial_NotReady");
}

void GoogleAdMobController::InterstitialClosed() {
    engine::log::Info("Interstitial ad closed.");
    engine::log::Info("Ad closed");
    engine::KeyValueStore& store = GetScene().Store();
    // The count lives in the store and so continues across runs: a first close reads 0 and writes
    // 1. The same number goes to AdcountImpression at the end, whatever the callback does to the
    // store.
    const int count = keys::AdClose.Read(store) + 1;
    keys::AdClose.Write(store, count);
    engine::log::Info(std::to_string(count) + " addcount cclose");
    if (Integration* integration = Integration::instance(GetScene())) integration->InitSDK();
    engine::log::Info("Interstitial ad closed.");
    // The reload drops this ad's subscriptions (this handler's own among
    // them); the raise in progress walks its own list, so that is safe.
    RequestAndLoadInterstitialAd();
    if (OnInterstitialAdShowed) OnInterstitialAdShowed();
    // Looked up again instead of reusing the earlier pointer, since the callback has run in
    // between.
    if (Integration* integration = Integration::instance(GetScene())) integration->AdcountImpression(count);
}

void GoogleAdMobController::InterstitialFailedToShow(const std::string& message) {
    LogEvent("Interstitial_Failed");
    engine::log::Info("Interstitial ad failed to show with error: " + message);
    // Lowered before the callback runs, so a callback that asks for an interstitial finds none
    // ready instead of getting the failed ad again.
    canShowInterstitialad = false;
    if (OnInterstitialAdShowed) OnInterstitialAdShowed();
    RequestAndLoadInterstitialAd();
}

void GoogleAdMobController::ReportRevenue(const engine::SimulatedAd& ad, const engine::AdValue& value) const {
    engine::Services* layer = Layer();
    if (!layer) return;
    // The value comes in millionths of the currency unit: 12500 becomes 0.0125. Singular gets each
    // report, Adjust only those whose ad source is known.
    const float revenue = static_cast<float>(value.valueMicros) / 1000000.f;
    layer->Singular().AdRevenue("Admob", revenue, value.currencyCode);
    if (ad.adSourceName)
        layer->Adjust().AdRevenue("admob_sdk", revenue, value.currencyCode, *ad.adSourceName);
}

// Also works with nothing loaded. Subscriptions are dropped before the ad whose events they listen
// to.
void GoogleAdMobController::DestroyInterstitialAd() {
    interstitialEvents_.clear();
    interstitialAd.reset();
    canShowInterstitialad = false;  // nothing loaded: the flag says so too
}

void GoogleAdMobController::LoadUmpScene() {
    engine::log::Warning("LoadUmpScene: this game has no consent scene to load (\"GoogleUmpScene\")");
}

}  // namespace game
