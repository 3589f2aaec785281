// The ads controller on the simulated network: loads, shows, closes and
// failures, the count handed to the registration, revenue and the app-open
// ad.
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace ads_controller_test {

using engine::AdFill;
using game::APIData;
using integration_test::ServicesWorld;
using Lines = std::vector<std::string>;

// The two lists belong together by position: close 1 sends "ads_1" and close 3 sends "ads_3". The
// second close has no entry and sends no such event.
APIData AdsOn() {
    APIData a;
    a.isAdEnabled = true;
    a.interstitialAndroidAdID = "unit-i";
    a.AdCount = {1, 3};
    a.AdCountEventName = {"ads_1", "ads_3"};
    return a;
}

engine::AdNetworkConfig Network(AdFill fill, bool responseInfo = true) {
    engine::AdNetworkConfig n;
    n.fill = fill;
    // Short, but not instant: an ad cannot be ready before some steps have run, which the tests
    // for early shows rely on.
    n.loadSeconds = 0.1f;
    // Millionths of the currency unit, so 15000 is reported as 0.015.
    n.paidMicros = 15000;
    n.currency = "EUR";
    n.responseInfo = responseInfo;
    n.adSourceName = "Source A";
    return n;
}

// Compares whole lines, so a longer line that merely contains the text is not counted.
int Count(const Lines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Steps until the interstitial can be shown and gives up after 60 steps. The result has to be
// checked, as false means that no ad was loaded.
bool Loaded(ServicesWorld& w) {
    return w.world.StepUntil([&] { return w.controller->canShowInterstitialad; }, 60);
}

TEST(AdsController, AShowBeforeTheFirstLoadRunsTheCallbackAndLoadsAgain) {
    engine::MemoryStore store;
    engine::LogCapture log;
    ServicesWorld w(store, 0, AdsOn(), Network(AdFill::Fill));
    int called = 0;
    // No step has run since the world was built, so the first load is still under way. The
    // callback runs inside the call, which lets the game go on without an ad.
    w.controller->ShowInterstitialAd([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
    const Lines lines = w.Lines();
    EXPECT_EQ(Count(lines, "Firebase event Interstitial_NotReady"), 1);
    // One request from the start and one from the refused show.
    EXPECT_EQ(Count(lines, "Firebase event Interstitial_Requested"), 2);
    EXPECT_EQ(Count(lines, "AdNetwork load"), 4);  // interstitial twice, rewarded, app-open
    EXPECT_FALSE(w.controller->AdOnScreen());
}

TEST(AdsController, ThreeClosesCountAndStartTheServicesAtTheirCounts) {
    engine::MemoryStore store;
    // A service counts as registered through its stored entry, which must be there before the
    // world is built. Adjust gets none, so its count of 1 below must have no effect.
    for (const char* s : {"Kochava", "Singular", "Tenjin"}) store.SetString(s, "Registered");
    APIData a = AdsOn();
    a.KochavaAdCount = 1;
    a.SingularAdCount = 2;
    a.TenjinAdCount = 3;
    a.AdjustAdCount = 1;  // not registered: never started
    engine::LogCapture log;
    ServicesWorld w(store, 0, a, Network(AdFill::Fill));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Loaded(w));
        bool called = false, second = false;
        w.controller->ShowInterstitialAd([&] { called = true; });
        ASSERT_TRUE(w.controller->AdOnScreen());
        EXPECT_FALSE(called) << "the callback waits for the close";
        // The second request does not wait for the ad on screen: its callback runs at once, while
        // the first one is still held for the close.
        w.controller->ShowInterstitialAd([&] { second = true; });  // a second request while it shows
        EXPECT_TRUE(second);
        w.controller->CloseAdOnScreen();
        EXPECT_TRUE(called);
        // Only the close is counted, so two requests in a round still add one.
        EXPECT_EQ(store.GetInt("AdClose", 0), round);
        // Despite its name this key is set by closing an interstitial too; it is what holds back
        // the next app-open ad.
        EXPECT_EQ(store.GetInt("RewardedWatched", 0), 1);
    }
    // Keeps only closes and service starts, in the order they happened. A start of Adjust would
    // show up here as well and break the comparison.
    Lines starts;
    for (const std::string& line : w.Lines())
        if (line.find(" start") != std::string::npos || line == "AdNetwork close") starts.push_back(line);
    EXPECT_EQ(starts, (Lines{"AdNetwork close", "Kochava start", "AdNetwork close", "Singular start",
                             "AdNetwork close", "Tenjin start"}));
    // The close handling of the first close, in its order.
    const int counted = log.Find("1 addcount cclose");
    // Each search begins at the line found before, so an equal line from earlier in the log cannot
    // be taken for the one meant. A line that is missing fails the chain of comparisons below.
    const int started = log.Find("Kochava: started", counted);
    const int reload = log.Find("Requesting Interstitial ad.", started);
    const int impression = log.Find("Firebase event ads_1", reload);
    EXPECT_TRUE(counted >= 0 && started > counted && reload > started && impression > reload)
        << counted << " " << started << " " << reload << " " << impression;
    EXPECT_EQ(log.Count("Firebase event ads_3"), 1);
}

TEST(AdsController, NoFillAndLoadErrorsLeaveNothingToShow) {
    struct Case {
        AdFill fill;
        const char* logged;
        const char* recorded;
        int times;  // the error answers every load: interstitial, rewarded, app-open
    };
    // The no-fill event names the interstitial and so appears once, while the error line is the
    // network's own answer and appears for each of the three formats.
    const Case cases[] = {
        {AdFill::NoFill, "Interstitial ad failed to load.", "Firebase event Interstitial_NoFill", 1},
        {AdFill::Error, "Interstitial ad failed to load with error: ", "AdNetwork answer error", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.fill));
        engine::MemoryStore store;
        engine::LogCapture log;
        ServicesWorld w(store, 0, AdsOn(), Network(c.fill));
        // Long enough for the loads of 0.1 s to be answered.
        w.Step(30);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(Count(w.Lines(), c.recorded), c.times);
        int called = 0;
        w.controller->ShowInterstitialAd([&] { ++called; });
        // The caller is never left waiting: the callback runs although there is no ad. No close is
        // counted for it.
        EXPECT_EQ(called, 1);
        EXPECT_FALSE(w.controller->AdOnScreen());
        EXPECT_EQ(Count(w.Lines(), "Firebase event Interstitial_NotReady"), 1);
        EXPECT_EQ(store.GetInt("AdClose", 0), 0);
    }
}

TEST(AdsController, AFailedShowSpendsTheAdRunsTheCallbackAndLoadsAnew) {
    engine::MemoryStore store;
    engine::LogCapture log;
    // With this setting the load succeeds and only the show fails, so the ad has to be loaded
    // first.
    ServicesWorld w(store, 0, AdsOn(), Network(AdFill::ShowFail));
    ASSERT_TRUE(Loaded(w));
    int called = 0;
    w.controller->ShowInterstitialAd([&] { ++called; });
    EXPECT_EQ(called, 1);
    // The failed ad cannot be tried again. The flag stays off until the new load, the last line of
    // the journal, has been answered.
    EXPECT_FALSE(w.controller->canShowInterstitialad);
    EXPECT_FALSE(w.controller->AdOnScreen());
    EXPECT_TRUE(log.Contains("Interstitial ad failed to show with error: "));
    const Lines lines = w.Lines();
    EXPECT_EQ(Count(lines, "Firebase event Interstitial_Failed"), 1);
    EXPECT_EQ(lines.back(), "AdNetwork load");
    EXPECT_EQ(store.GetInt("AdClose", 0), 0);
}

TEST(AdsController, PaidAdsReportRevenueToSingularAndWithResponseInfoToAdjust) {
    for (bool responseInfo : {true, false}) {
        SCOPED_TRACE(responseInfo ? "with response info" : "without");
        engine::MemoryStore store;
        ServicesWorld w(store, 0, AdsOn(), Network(AdFill::Fill, responseInfo));
        ASSERT_TRUE(Loaded(w));
        // The ad is not closed in this test: the revenue is reported while it is on screen.
        w.controller->ShowInterstitialAd();
        std::vector<nlohmann::ordered_json> revenue;
        // On a const json object the operator[] needs the key to exist, so this loop relies on
        // each journal line having a "kind".
        for (const auto& j : w.layer->Journal().Lines())
            if (j["kind"] == "adRevenue") revenue.push_back(j);
        // Singular is told in both cases and comes first. Adjust follows only with the response
        // info, which is where the name of its ad source comes from.
        ASSERT_EQ(revenue.size(), responseInfo ? 2u : 1u);
        EXPECT_EQ(revenue[0]["service"], "Singular");
        EXPECT_EQ(revenue[0]["source"], "Admob");
        EXPECT_NEAR(revenue[0]["revenue"].get<double>(), 0.015, 1e-6);
        EXPECT_EQ(revenue[0]["currency"], "EUR");
        if (responseInfo) {
            EXPECT_EQ(revenue[1]["service"], "Adjust");
            EXPECT_EQ(revenue[1]["source"], "admob_sdk");
            EXPECT_EQ(revenue[1]["network"], "Source A");
        }
    }
}

TEST(AdsController, AnInterstitialBeforeTheBackgroundSuppressesTheNextAppOpenAdOnce) {
    engine::MemoryStore store;
    ServicesWorld w(store, 0, AdsOn(), Network(AdFill::Fill));
    w.Step();  // first frame: "RewardedWatched" 0
    ASSERT_TRUE(Loaded(w));
    ASSERT_NE(w.controller->appOpenAd, nullptr);
    // Closing the interstitial sets "RewardedWatched" to 1. The first return from the background
    // finds that, shows nothing and sets it back to 0, so the second return shows the app-open ad.
    w.controller->ShowInterstitialAd();
    w.controller->CloseAdOnScreen();
    w.world.scene.NotifyApplicationPause(true);
    w.world.scene.NotifyApplicationPause(false);
    EXPECT_FALSE(w.controller->AdOnScreen()) << "suppressed";
    // The fallback is 1, so an absent key would fail the check instead of passing for a reset one.
    EXPECT_EQ(store.GetInt("RewardedWatched", 1), 0);
    w.world.scene.NotifyApplicationPause(true);
    w.world.scene.NotifyApplicationPause(false);
    ASSERT_TRUE(w.controller->AdOnScreen());
    EXPECT_EQ(w.layer->Ads().Showing()->format, engine::AdFormat::AppOpen);
}

TEST(AdsController, ARewardedAdRunsItsCallbackWithTheReward) {
    engine::MemoryStore store;
    ServicesWorld w(store, 0, AdsOn(), Network(AdFill::Fill));
    w.Step();
    ASSERT_TRUE(w.world.StepUntil([&] { return w.controller->canShowRewardad; }, 60));
    int called = 0, earned = 0;
    auto sub = w.controller->OnRewardedEarned.Subscribe([&] { ++earned; });
    w.controller->ShowRewardedAd([&] { ++called; });
    // A show that works keeps the callback until the ad is closed; running it here would hand out
    // the reward too early.
    EXPECT_EQ(called, 0);
    w.controller->CloseAdOnScreen();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(store.GetInt("RewardedWatched", 0), 1);
    // The shown ad is used up, so the close ends by requesting another.
    EXPECT_EQ(w.Lines().back(), "AdNetwork load");
}

TEST(AdsController, WithAdsOffNothingLoadsAndTheCallbackRuns) {
    engine::MemoryStore store;
    APIData a = AdsOn();
    a.isAdEnabled = false;
    ServicesWorld w(store, 0, a, Network(AdFill::Fill));
    w.Step(30);
    int called = 0;
    w.controller->ShowInterstitialAd([&] { ++called; });
    EXPECT_EQ(called, 1);
    // Not a single line from the network: with ads off even the loads at the start are left out.
    // The callback still has to run, as callers continue their flow from it.
    EXPECT_TRUE(w.Lines("AdNetwork").empty());
}

TEST(AdsController, LoadUmpSceneOnlyWarns) {
    engine::MemoryStore store;
    engine::LogCapture log;
    ServicesWorld w(store, 0, AdsOn());
    // Nothing is loaded by this call; the warning with the scene's name is all it is checked for.
    w.controller->LoadUmpScene();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GoogleUmpScene"));
}

}  // namespace ads_controller_test
