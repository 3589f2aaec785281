// Where the share and rate buttons go: inside a laid-out panel (the lobby's
// settings panel), or stacked at the top left in a bare container.
#include <gtest/gtest.h>

#include "content/ServicesSceneBuilder.h"
#include "engine/core/Object.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIWidgets.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

namespace share_and_rate_placement_test {

// Lays out the widgets for the current screen size and returns the rectangle of the first one with
// this name. A missing widget is a non-fatal failure and yields a default rectangle, so the
// caller's later checks still run and may fail as well.
engine::ScreenRect RectOf(engine::Scene& scene, const std::string& name) {
    for (const auto& w : engine::UIWidgets::Collect(scene, engine::UIWidgets::ScreenSize(scene)))
        if (w.object->Name() == name) return w.rect;
    ADD_FAILURE() << name << " not shown";
    return {};
}

// Two opposite corners are enough, because the rectangles are aligned to the axes.
bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    return outer.Contains(inner.min) && outer.Contains(inner.Max());
}

TEST(ShareAndRatePlacement, InsideALaidOutPanelOrUnderTheHapticsSwitch) {
    for (bool laidOut : {true, false}) {
        SCOPED_TRACE(laidOut ? "panel" : "bare container");
        // A fresh world per round, so that the lookup by name can't find the buttons of the round
        // before.
        testing_support::TestWorld w;
        engine::Object& panel = w.scene.CreateObject("SettingsPanel");
        if (laidOut) {
            auto& layout = panel.AddComponent<engine::RectLayout>();
            layout.anchor = {0.5f, 0.5f};
            layout.pivot = {0.5f, 0.5f};
            layout.offset = {0.f, 40.f};
            layout.size = {420.f, 520.f};
            panel.AddComponent<engine::UIImage>();
        }
        content::BuildShareAndRate(w.scene, panel, *testing_support::ShippedAssets());
        const engine::ScreenRect share = RectOf(w.scene, "ShareBtn");
        const engine::ScreenRect rate = RectOf(w.scene, "RateBtn");
        // Only the centre of the rate button is tested, so touching edges would pass.
        EXPECT_FALSE(share.Contains(rate.Center())) << "apart";
        if (laidOut) {
            const engine::ScreenRect p = RectOf(w.scene, "SettingsPanel");
            EXPECT_TRUE(Inside(share, p));
            EXPECT_TRUE(Inside(rate, p));
        } else {
            // Shares of the screen keep the check free of a fixed resolution. On a 1000 by 600
            // screen the share button must end left of x 300 and start above y 300, as y grows
            // upwards.
            const engine::Vec2 screen = engine::UIWidgets::ScreenSize(w.scene);
            EXPECT_LT(share.Max().x, screen.x * 0.3f);
            EXPECT_GT(share.min.y, screen.y * 0.5f);
        }
    }
}

}  // namespace share_and_rate_placement_test
