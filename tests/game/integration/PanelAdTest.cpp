// The result panels ask for an interstitial when they open.
#include <gtest/gtest.h>

#include "app/LevelEndSwitch.h"
#include "game/integration/GoogleAdMobController.h"
#include "support/GameFixture.h"

namespace panel_ad_test {

// Checks that raising a level end with a loaded interstitial puts an ad on screen, for a win and
// for a loss, each in a session of its own.
TEST(PanelAd, EachResultPanelShowsTheLoadedInterstitial) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win panel" : "lose panel");
        app::SessionConfig c;
        c.adsEnabled = true;
        c.adNetwork.loadSeconds = 0.1f;
        testing_support::GameFixture g(testing_support::ShippedAssets(), c);
        g.session->Start();
        g.session->Step(20);
        auto* ads = game::GoogleAdMobController::AdmobManager(g.Scene());
        ASSERT_TRUE(ads && ads->canShowInterstitialad);
        app::RaiseLevelEnd(g.Scene(), win);
        // The ad may come some frames after the level end, so up to 240 frames are allowed and the
        // loop stops early once it is up.
        for (int i = 0; i < 240 && !ads->AdOnScreen(); ++i) g.session->Step();
        EXPECT_TRUE(ads->AdOnScreen());
        EXPECT_EQ(g.Scene().Store().GetInt("RewardedWatched", 0), 1);
    }
}

}  // namespace panel_ad_test
