#pragma once
// The ads controller: initialises the ads client, keeps one interstitial,
// one rewarded and one app-open ad loaded, shows the interstitial when the
// game asks (the win and lose panels), counts closed interstitials in
// "AdClose" and hands the count to the registration (Integration), and
// reports ad revenue. One per world, kept across scene loads; the game
// reaches it through AdmobManager().
//
// Policy:
//  - with ads off (apiData->isAdEnabled false) nothing is initialised or
//    loaded; a show request runs its callback at once and logs why;
//  - a show request with no ad ready runs the callback at once and starts a
//    new load ("Interstitial_NotReady");
//  - a closed interstitial: "AdClose" + 1, Integration::InitSDK, a new load,
//    the callback, Integration::AdcountImpression, in that order;
//  - an interstitial that fails to show is spent: it can no longer be
//    shown, the callback runs and a new load starts (the player is never
//    left waiting for a close that will not come);
//  - the app-open ad is loaded with the others at initialisation and after
//    each show; a return from the background shows it, unless a rewarded ad
//    granted its reward or an interstitial was shown since (that suppresses
//    it once), it expired (4 hours) or none is ready;
//  - game time runs on under an ad: it only ever shows over a panel;
//  - every load answer is polled once a frame, so a destroyed controller
//    never gets a late callback.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/integration/APIData.h"
#include "game/integration/AdsSettings.h"

namespace engine {
class Services;
class SimulatedAd;
struct AdLoad;
struct AdValue;
}  // namespace engine

namespace game {

class GoogleAdMobController : public engine::Component {
public:
    static GoogleAdMobController* AdmobManager(engine::Scene& world);

    const std::chrono::hours APPOPEN_TIMEOUT{4};
    std::chrono::system_clock::time_point appOpenExpireTime;
    std::shared_ptr<engine::SimulatedAd> appOpenAd;
    std::shared_ptr<engine::SimulatedAd> interstitialAd;
    std::shared_ptr<engine::SimulatedAd> rewardedAd;
    std::string version = "2.1";
    std::shared_ptr<APIData> apiData;
    AdsSettings settings;
    engine::Event<> OnRewardedLoaded;
    engine::Event<> OnRewardedEarned;
    bool canShowRewardad = false;
    bool canShowInterstitialad = false;
    std::function<void()> OnInterstitialAdShowed;

    void InitAdsSDK();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadAppOpenAd();
    void ShowInterstitialAd(std::function<void()> callBack = {});
    void ShowRewardedAd(std::function<void()> callBack = {});
    void ShowAppOpenAd();
    void DestroyInterstitialAd();
    void DestroyAppOpenAd();
    void LoadUmpScene();

    // An ad of ours is on the screen (the overlay shows it).
    bool AdOnScreen() const;
    void CloseAdOnScreen();

    void OnCreated() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Services* Layer() const;
    void LogEvent(const char* name) const;
    void InterstitialLoaded(const engine::AdLoad& load);
    void RewardedLoaded(const engine::AdLoad& load);
    void AppOpenLoaded(const engine::AdLoad& load);
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void SubscribeAppOpen();
    void InterstitialClosed();
    void InterstitialFailedToShow(const std::string& message);
    void ReportRevenue(const engine::SimulatedAd& ad, const engine::AdValue& value) const;

    std::function<void()> rewardedCallback_;  // run when the reward is granted
    std::shared_ptr<const engine::AdLoad> interstitialLoad_;
    std::shared_ptr<const engine::AdLoad> rewardedLoad_;
    std::shared_ptr<const engine::AdLoad> appOpenLoad_;
    std::vector<engine::Subscription> interstitialEvents_;
    std::vector<engine::Subscription> rewardedEvents_;
    std::vector<engine::Subscription> appOpenEvents_;
};

}  // namespace game
