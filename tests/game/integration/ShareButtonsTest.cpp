// Share and rate, on their own and through the buttons of the game scene;
// the ad overlay over them. The clipboard and the opener are fakes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/MemoryShell.h"
#include "engine/services/Services.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidgets.h"
#include "game/flow/LevelsFeature.h"
#include "game/integration/APIData.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/share.h"
#include "support/GameFixture.h"

namespace share_buttons_test {

using testing_support::GameFixture;

// One running game scene per test case, with a shell the test keeps hold of, so it can read back
// what was copied or opened. The constructor starts the session and runs three frames before a
// test touches the scene.
struct Game {
    explicit Game(std::optional<bool> adsOn = std::nullopt) : fixture(Make(shell, adsOn)) {
        fixture.session->Start();
        fixture.session->Step(3);
    }
    // Static because it runs while the members are still being built. An empty adsOn is passed on
    // as it is, so only a test that gives a value decides about ads. The short load time lets an
    // ad become ready within a few frames.
    static GameFixture Make(const std::shared_ptr<engine::MemoryShell>& shell, std::optional<bool> adsOn) {
        app::SessionConfig c;
        c.shell = shell;
        c.adsEnabled = adsOn;
        c.adNetwork.loadSeconds = 0.1f;
        return GameFixture(testing_support::ShippedAssets(), c);
    }
    engine::Scene& Scene() { return fixture.Scene(); }
    // Collects the widgets anew on each call, so the answer follows panels that opened or closed
    // since the last one.
    bool Shown(const char* name) {
        const auto widgets = engine::UIWidgets::Collect(Scene(), engine::UIWidgets::ScreenSize(Scene()));
        for (const auto& w : widgets)
            if (w.object->Name() == name) return true;
        return false;
    }
    // A tap at the centre of the named widget, through the pointer.
    void Tap(const char* name) {
        const auto widgets = engine::UIWidgets::Collect(Scene(), engine::UIWidgets::ScreenSize(Scene()));
        // Stays at (0, 0) if no widget has the name; if several do, the last one collected wins.
        engine::Vec2 at{0.f};
        for (const auto& w : widgets)
            if (w.object->Name() == name) at = w.rect.Center();
        auto* input = Scene().GetSystem<engine::Input>();
        // Press and release fall in different frames, so the input sees two separate changes. The
        // two frames after the release let the click and any work left for the end of a frame
        // finish.
        input->FeedPointerDown(at);
        fixture.session->Step();
        input->FeedPointerUp(at);
        fixture.session->Step(2);
    }

    // Share and rate live in the lobby's settings panel.
    void OpenSettings() { Tap("SettingsBtn"); }

    // Must stay declared above fixture: members are built in this order, and fixture's initializer
    // already hands shell to the session config.
    std::shared_ptr<engine::MemoryShell> shell = std::make_shared<engine::MemoryShell>();
    GameFixture fixture;
};

TEST(Share, TheTextGoesToTheClipboardAtTheEndOfTheFrame) {
    struct Case {
        const char* text;
        bool copied;
    };
    for (const Case& c : {Case{"Play Merge Patrol! https://example.org/mp", true}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        Game g;
        // A known old value shows both that the copy is delayed and that an empty text leaves the
        // clipboard alone instead of clearing it.
        g.shell->clipboard = "before";
        game::APIData::Shared(g.Scene())->shareURL = c.text;
        g.OpenSettings();
        auto* actions = g.fixture.Find<game::share>();
        ASSERT_NE(actions, nullptr);
        actions->OnAndroidTextSharingClick();
        EXPECT_EQ(g.shell->clipboard, "before") << "not before the end of the frame";
        g.fixture.session->Step();
        EXPECT_EQ(g.shell->clipboard, c.copied ? c.text : "before");
        EXPECT_EQ(g.fixture.log.Contains(engine::LogLevel::Warning, "shareURL is empty"), !c.copied);
    }
}

// The id is joined with "?" or, when the store address already has a query, with "&". An address
// that is not https, or an empty package id, opens nothing. RateUs acts at once, so no frame is
// run before the check.
TEST(Share, RateOpensTheHttpsStorePageWithThePackageIdEncoded) {
    struct Case {
        const char* store;
        const char* package;
        const char* opened;  // empty: nothing opened
    };
    const Case cases[] = {
        {"https://store.example/details", "com.merge patrol&x",
         "https://store.example/details?id=com.merge%20patrol%26x"},
        {"https://store.example/app?hl=en", "a.b", "https://store.example/app?hl=en&id=a.b"},
        {"http://store.example/details", "a.b", ""},
        {"https://store.example/details", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + " " + c.package);
        Game g;
        g.OpenSettings();
        auto* actions = g.fixture.Find<game::share>();
        ASSERT_NE(actions, nullptr);
        actions->storeUrl = c.store;
        actions->packageId = c.package;
        actions->RateUs();
        // Comparing the whole list also catches a page opened twice.
        const std::vector<std::string> expected =
            *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(g.shell->opened, expected);
    }
}

TEST(ShareButtons, ShownInTheLobbysSettingsPanelAndWorkingFromThePointer) {
    Game g;
    game::APIData::Shared(g.Scene())->shareURL = "text to share";
    EXPECT_FALSE(g.Shown("ShareBtn")) << "only with the settings panel open";
    g.OpenSettings();
    ASSERT_TRUE(g.Shown("ShareBtn"));
    ASSERT_TRUE(g.Shown("RateBtn"));
    g.Tap("ShareBtn");
    EXPECT_EQ(g.shell->clipboard, "text to share");
    g.Tap("RateBtn");
    ASSERT_EQ(g.shell->opened.size(), 1u);
    // The test sets neither storeUrl nor packageId, so this address comes from the values in the
    // scene itself.
    EXPECT_EQ(g.shell->opened[0], "https://play.google.com/store/apps/details?id=com.mergepatrol.game");
    // Leaving the lobby hides the buttons within the call; no frame is run before the check.
    g.fixture.Find<game::LevelsFeature>()->ChangeState(game::EnumLevelState::Running);
    EXPECT_FALSE(g.Shown("ShareBtn"));
}

TEST(ShareButtons, TheAdOverlayTakesEveryPressUntilItsCloseButton) {
    Game g(true);
    game::APIData::Shared(g.Scene())->shareURL = "text to share";
    g.OpenSettings();
    auto* ads = game::GoogleAdMobController::AdmobManager(g.Scene());
    ASSERT_TRUE(g.fixture.session->GetScene().GetSystem<engine::Services>());
    // Waits for the ad to load, but gives up after 30 frames so that a failed load cannot hang the
    // test.
    for (int i = 0; i < 30 && !ads->canShowInterstitialad; ++i) g.fixture.session->Step();
    ads->ShowInterstitialAd();
    g.fixture.session->Step();
    ASSERT_TRUE(g.Shown("AdCloseBtn"));
    // The tap is aimed at the share button's own centre, so only the overlay above it can keep the
    // text from being copied.
    g.Tap("ShareBtn");
    EXPECT_EQ(g.shell->clipboard, "") << "the press landed on the ad";
    g.Tap("AdCloseBtn");
    EXPECT_FALSE(ads->AdOnScreen());
    EXPECT_FALSE(g.Shown("AdCloseBtn"));
    EXPECT_EQ(g.Scene().Store().GetInt("AdClose", 0), 1);
    // Works without opening the settings again: the panel stayed open beneath the ad.
    g.Tap("ShareBtn");
    EXPECT_EQ(g.shell->clipboard, "text to share");
}

}  // namespace share_buttons_test
