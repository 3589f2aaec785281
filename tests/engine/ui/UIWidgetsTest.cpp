// The widget list both the pointer and the renderer read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "engine/ui/UIWidgets.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::UIWidgets;

namespace {

// The layout and image make the child a widget that Collect returns. Screen and Inner carry only a
// view, so they add alpha to what is below them but are not listed themselves.
Object& Widget(Object& parent, const std::string& name) {
    Object& o = parent.AddChild(name);
    o.AddComponent<engine::RectLayout>();
    o.AddComponent<engine::UIImage>();
    return o;
}

TEST(UIWidgets, DrawOrderAndTheAlphaOfEveryViewAbove) {
    // Screen
    // +- Backdrop
    // +- Card (view, hiding)    +- Title (text only)
    //    +- Inner (view, shown)    +- Button
    // +- Toast (inactive)
    testing_support::TestWorld w;
    Object& screen = w.scene.CreateObject("Screen");
    auto& outer = screen.AddComponent<engine::UIView>();
    Widget(screen, "Backdrop");
    Object& card = Widget(screen, "Card");
    auto& cardView = card.AddComponent<engine::UIView>();
    // One second is 60 frames, so the 15 steps below leave an alpha of 1 - 15/60 = 0.75.
    cardView.hideDuration = 1.f;
    // A hidden scale of 1 keeps the size constant during the hide, so alpha is the only thing that
    // changes.
    cardView.hiddenScale = 1.f;
    Object& title = card.AddChild("Title");
    title.AddComponent<engine::RectLayout>();
    title.AddComponent<engine::UIText>();
    Object& inner = card.AddChild("Inner");
    inner.AddComponent<engine::UIView>();
    Widget(inner, "Button");
    Widget(screen, "Toast").SetActive(false);

    cardView.Hide(true);
    w.Step(15);  // a quarter of the way out
    ASSERT_NEAR(cardView.Alpha(), 0.75f, 0.02f);
    ASSERT_EQ(outer.Alpha(), 1.f);

    struct Seen {
        std::string name;
        float alpha;
        bool leaving;
    };
    std::vector<Seen> seen;
    for (const auto& widget : UIWidgets::Collect(w.scene, {540, 960}))
        seen.push_back({widget.object->Name(), widget.alpha, widget.leaving});
    // Has to stop the test on a mismatch, because the loop below indexes the four expected entries
    // by the size of seen.
    ASSERT_EQ(seen.size(), 4u);
    // Parents come before children and siblings in creation order. Alphas multiply down the tree:
    // Button gets 1 (Screen) * 0.75 (Card) * 1 (Inner). The leaving flag is inherited in the same
    // way, while Backdrop, outside Card, keeps its full alpha. The inactive Toast is left out.
    const Seen expected[] = {
        {"Backdrop", 1.f, false}, {"Card", 0.75f, true}, {"Title", 0.75f, true}, {"Button", 0.75f, true}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].name, expected[i].name);
        EXPECT_NEAR(seen[i].alpha, expected[i].alpha, 0.02f);
        EXPECT_EQ(seen[i].leaving, expected[i].leaving);
    }
}

}  // namespace
