// GoogleAdMobController: the rewarded and the app-open ads.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/flow/ProgressKeys.h"
#include "game/integration/GoogleAdMobController.h"

namespace game {

// Only starts the load: the answer is kept in rewardedLoad_ and is handled later by
// RewardedLoaded. Until then canShowRewardad is false, so ShowRewardedAd cannot show anything.
void GoogleAdMobController::RequestAndLoadRewardedAd() {
    engine::Services* layer = Layer();
    if (!apiData || !apiData->isAdEnabled || !layer) {
        engine::log::Info("Ads are off: no Rewarded ad request");
        return;
    }
    engine::log::Info("Requesting Rewarded ad.");
    rewardedEvents_.clear();
    rewardedAd.reset();
    canShowRewardad = false;
    rewardedLoad_ =
        layer->Ads().Load(engine::AdFormat::Rewarded, apiData->rewardedAndroidAdID, settings.requestKeyword);
}

// The error is tested before the ad, so an answer carrying both counts as a failure. A failure
// starts no new load here; the next ShowRewardedAd finds the flag false and requests one.
void GoogleAdMobController::RewardedLoaded(const engine::AdLoad& load) {
    if (!load.error.empty()) {
        engine::log::Info("Rewarded ad failed to load with error: " + load.error);
        canShowRewardad = false;
        return;
    }
    if (!load.ad) {
        engine::log::Info("Rewarded ad failed to load.");
        canShowRewardad = false;
        return;
    }
    engine::log::Info("Rewarded ad loaded.");
    // The ad must be stored before SubscribeRewarded, which dereferences rewardedAd without a
    // check.
    rewardedAd = load.ad;
    canShowRewardad = true;
    SubscribeRewarded();
}

void GoogleAdMobController::SubscribeRewarded() {
    engine::SimulatedAd& ad = *rewardedAd;
    rewardedEvents_.clear();
    rewardedEvents_.push_back(ad.opened.Subscribe([] { engine::log::Info("Rewarded ad opening."); }));
    rewardedEvents_.push_back(ad.closed.Subscribe([this] {
        engine::log::Info("Rewarded ad closed.");
        OnRewardedEarned.Raise();
        RequestAndLoadRewardedAd();
    }));
    rewardedEvents_.push_back(
        ad.impression.Subscribe([] { engine::log::Info("Rewarded ad recorded an impression."); }));
    rewardedEvents_.push_back(
        ad.clicked.Subscribe([] { engine::log::Info("Rewarded ad recorded a click."); }));
    rewardedEvents_.push_back(ad.failedToShow.Subscribe([this](const std::string& m) {
        engine::log::Info("Rewarded ad failed to show with error: " + m);
        // Cleared here as well as in the request, because the request returns early, leaving the
        // flag as it was, when ads are off or there is no services layer.
        canShowRewardad = false;
        RequestAndLoadRewardedAd();
    }));
    rewardedEvents_.push_back(ad.rewardEarned.Subscribe([this](int amount) {
        // ShowAppOpenAd reads this 1 on the next return from the background, shows nothing and
        // writes 0 back.
        keys::RewardedWatched.Write(GetScene().Store(), 1);
        engine::log::Info("Rewarded ad granted a reward: " + std::to_string(amount));
        // Moved into a local before it runs, so a callback that calls ShowRewardedAd can store its
        // successor without destroying the function being executed. An empty callback is skipped.
        if (auto callBack = std::move(rewardedCallback_)) callBack();
    }));
    // A weak pointer, so that this handler does not itself keep the ad alive after the controller
    // has let go of it.
    std::weak_ptr<engine::SimulatedAd> weakAd = rewardedAd;
    rewardedEvents_.push_back(ad.paid.Subscribe([this, weakAd](const engine::AdValue& v) {
        engine::log::Info(std::string("Rewarded ad received a paid event.") +
                          " (currency: " + v.currencyCode + ", value: " + std::to_string(v.valueMicros));
        if (auto shown = weakAd.lock()) ReportRevenue(*shown, v);
    }));
}

void GoogleAdMobController::ShowRewardedAd(std::function<void()> callBack) {
    engine::Services* layer = Layer();
    if (rewardedAd && canShowRewardad && layer && !AdOnScreen()) {
        // The caller hears of the reward, not of the show.
        rewardedCallback_ = std::move(callBack);
        layer->Ads().Show(rewardedAd);
        return;
    }
    engine::log::Info("Rewarded ad is not ready yet.");
    RequestAndLoadRewardedAd();
}

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    engine::Services* layer = Layer();
    if (!apiData || !apiData->isAdEnabled || !layer) return;
    engine::log::Info("Requesting App open ad.");
    // The old ad goes before the new load starts, so until AppOpenLoaded stores an answer
    // ShowAppOpenAd has nothing to show.
    DestroyAppOpenAd();
    appOpenLoad_ =
        layer->Ads().Load(engine::AdFormat::AppOpen, apiData->appOpenAndroidAdID, settings.requestKeyword);
}

void GoogleAdMobController::AppOpenLoaded(const engine::AdLoad& load) {
    if (!load.ad) {
        engine::log::Info("App open ad failed to load" +
                          (load.error.empty() ? std::string(".") : ": " + load.error));
        return;
    }
    engine::log::Info("App open ad loaded.");
    appOpenAd = load.ad;
    // The lifetime counts from the moment the answer is handled, not from the request: an ad
    // stored at 10:00 can be shown until just before 14:00. This is wall-clock time, so changing
    // the device's clock moves the expiry.
    appOpenExpireTime = std::chrono::system_clock::now() + APPOPEN_TIMEOUT;
    SubscribeAppOpen();
}

void GoogleAdMobController::SubscribeAppOpen() {
    appOpenEvents_.clear();
    appOpenEvents_.push_back(appOpenAd->closed.Subscribe([this] {
        engine::log::Info("App open ad closed.");
        RequestAndLoadAppOpenAd();
    }));
    appOpenEvents_.push_back(appOpenAd->failedToShow.Subscribe([this](const std::string& m) {
        engine::log::Info("App open ad failed to show with error: " + m);
        RequestAndLoadAppOpenAd();
    }));
}

void GoogleAdMobController::ShowAppOpenAd() {
    if (!apiData || !apiData->isAdEnabled) return;
    engine::KeyValueStore& store = GetScene().Store();
    // The shown test matters because a shown ad stays in appOpenAd until its closed or
    // failedToShow handler requests the next one.
    const bool available =
        appOpenAd && !appOpenAd->shown && std::chrono::system_clock::now() < appOpenExpireTime;
    engine::Services* layer = Layer();
    // Any refusal from here on uses up the suppression, not just the one it caused. With the flag
    // at 1 and an ad ready, the first return shows nothing and writes 0, and the second shows the
    // ad if it has not expired.
    if (!available || keys::RewardedWatched.Read(store) == 1 || !layer || AdOnScreen()) {
        keys::RewardedWatched.Write(store, 0);
        return;
    }
    layer->Ads().Show(appOpenAd);
}

void GoogleAdMobController::DestroyAppOpenAd() {
    appOpenEvents_.clear();
    appOpenAd.reset();
}

void GoogleAdMobController::OnApplicationPause(bool paused) {
    // Back from the background.
    if (!paused) ShowAppOpenAd();
}

}  // namespace game
