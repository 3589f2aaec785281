/*
 * Checks how a view leaves the screen: animated over its duration, at once, cancelled by Show, or
 * cut short by deactivation. The fixture gives each test a fresh world with one active view; the
 * test hides it, steps frames where time matters, then compares the object's active flag, scale,
 * alpha and the count of onHidden events. The event marks a completed hide, so both interrupted
 * cases expect a count of zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIView.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::UIView;
using engine::Vec3;

namespace {

// A view scaled to 2, hiding over 0.2 s (12 frames at 60 fps).
class ViewWorld : public ::testing::Test {
protected:
    ViewWorld() : object(w.scene.CreateObject("Pause")), view(object.AddComponent<UIView>()) {
        object.SetLocalScale(Vec3{2.f});
        view.hideDuration = 0.2f;
        hidden = view.onHidden.Subscribe([this] { ++hiddenEvents; });
    }
    // Must stay declared above the two references: members initialise in declaration order, and
    // the constructor creates the object inside this world.
    testing_support::TestWorld w;
    Object& object;
    UIView& view;
    engine::Subscription hidden;
    int hiddenEvents = 0;
};

TEST_F(ViewWorld, AnimatedHideFadesShrinksThenEndsInactive) {
    w.Step();
    view.Hide(true);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_TRUE(view.IsHiding());
    EXPECT_FALSE(view.IsShown());

    // Half of the 12 frames: alpha is 1 - 6/12 = 0.5, and the tolerance of 0.1 allows for about
    // one frame (1/12).
    w.Step(6);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_NEAR(view.Alpha(), 0.5f, 0.1f);
    EXPECT_LT(object.LocalScale().x, 2.f);
    EXPECT_GT(object.LocalScale().x, 2.f * view.hiddenScale);
    view.Hide(true);  // already on its way out: no restart

    // 6 + 8 = 14 frames, two past the end of the first hide. Had the second call restarted it,
    // only 8 of 12 would have run and the object would still be active.
    w.Step(8);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(view.IsHiding());
    EXPECT_EQ(hiddenEvents, 1);
    EXPECT_EQ(object.LocalScale(), Vec3{2.f}) << "a hidden view keeps its shown scale";
    EXPECT_EQ(view.Alpha(), 1.f);

    view.Show();
    EXPECT_TRUE(view.IsShown());
}

TEST_F(ViewWorld, PlainHideIsImmediate) {
    view.Hide(false);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(hiddenEvents, 1);
    view.Hide(false);
    EXPECT_EQ(hiddenEvents, 1) << "hiding a hidden view does nothing";
}

TEST_F(ViewWorld, ShowDuringAHideCancelsIt) {
    view.Hide(true);
    w.Step(5);
    view.Show();
    EXPECT_TRUE(view.IsShown());
    EXPECT_EQ(view.Alpha(), 1.f);
    EXPECT_EQ(object.LocalScale(), Vec3{2.f});
    w.Step(30);
    EXPECT_TRUE(object.ActiveSelf()) << "the cancelled hide must not finish later";
    EXPECT_EQ(hiddenEvents, 0);
}

TEST_F(ViewWorld, DeactivatedElsewhereMidHideRestoresTheView) {
    view.Hide(true);
    w.Step(5);
    object.SetActive(false);
    EXPECT_EQ(object.LocalScale(), Vec3{2.f});
    EXPECT_FALSE(view.IsHiding());
    object.SetActive(true);
    w.Step(30);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(hiddenEvents, 0);
}

TEST_F(ViewWorld, HideUnderAnInactiveParentIsImmediate) {
    Object& parent = w.scene.CreateObject("Menu");
    object.SetParent(&parent);
    parent.SetActive(false);
    // The object's own flag is still on; only its parent is off. No step follows, so even an
    // animated hide has to finish inside the call.
    view.Hide(true);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(hiddenEvents, 1);
}

}  // namespace
