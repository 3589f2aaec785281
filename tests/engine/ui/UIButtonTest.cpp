/*
 * Checks when a button accepts a click and which button a click by name reaches. A fixture builds
 * a button under a panel and counts the calls its listener gets, so the tests can compare the
 * returned result with what really ran. Direct clicks and scripted clicks through UISystem are
 * held to the same rule: the button must be interactable, enabled, active along with its parent,
 * and not marked for destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::UIButton;
using engine::UISystem;

namespace {

// A button "Play" under a panel, with a listener counting clicks.
class ButtonWorld : public ::testing::Test {
protected:
    // The references are initialised in member order, w, panel, object, button, each from the one
    // before, so the members must stay declared in that order.
    ButtonWorld()
        : panel(w.scene.CreateObject("Panel")),
          object(panel.AddChild("Play")),
          button(object.AddComponent<UIButton>()) {
        button.AddListener([this] { ++clicks; });
    }
    testing_support::TestWorld w;
    Object& panel;
    Object& object;
    UIButton& button;
    int clicks = 0;
};

struct ClickCase {
    const char* name;
    bool interactable;
    bool objectActive;
    bool panelActive;
    bool componentEnabled;
    bool destroyed;  // marked, still in the scene this frame
    bool taken;
};

class Clicks : public ButtonWorld, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, TakenOnlyWhenInteractableAndShown) {
    const ClickCase& c = GetParam();
    button.interactable = c.interactable;
    object.SetActive(c.objectActive);
    panel.SetActive(c.panelActive);
    button.SetEnabled(c.componentEnabled);
    if (c.destroyed) w.scene.Destroy(object);

    // The counter runs on through both calls: a taken row ends at 1 here and at 2 after the click
    // by name, while a refused row stays at 0.
    EXPECT_EQ(button.Click(), c.taken);
    EXPECT_EQ(clicks, c.taken ? 1 : 0);

    engine::LogCapture log;
    EXPECT_EQ(UISystem::ClickByName(w.scene, "Play"), c.taken) << "scripted input follows the same rule";
    EXPECT_EQ(clicks, c.taken ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, Clicks,
    ::testing::Values(ClickCase{"Shown", true, true, true, true, false, true},
                      ClickCase{"NotInteractable", false, true, true, true, false, false},
                      ClickCase{"ObjectInactive", true, false, true, true, false, false},
                      ClickCase{"ParentInactive", true, true, false, true, false, false},
                      ClickCase{"ComponentDisabled", true, true, true, false, false, false},
                      ClickCase{"BeingDestroyed", true, true, true, true, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ButtonWorld, ListenersRunInSubscriptionOrderAndLeaveWhenDropped) {
    std::vector<std::string> calls;
    button.RemoveAllListeners();
    button.AddListener([&] { calls.push_back("first"); });
    // Holding the Subscription lets this one listener be dropped on its own; Reset below removes
    // it without disturbing the order of the other two.
    engine::Subscription second = button.onClick.Subscribe([&] { calls.push_back("second"); });
    button.AddListener([&] { calls.push_back("third"); });

    button.Click();
    second.Reset();
    button.Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "first", "third"}));
    EXPECT_EQ(clicks, 0) << "RemoveAllListeners dropped the fixture's listener";
}

// The three Retry objects are an inactive button, an object with no button and a shown button. The
// search has to pass over the first two and reach the third. Play, by contrast, is shown, so it is
// the one picked and its refusal is the result.
TEST_F(ButtonWorld, ClickByNamePicksTheFirstShownButtonOfThatName) {
    button.interactable = false;  // found first, but refuses: no fall-through to another button
    Object& hidden = w.scene.CreateObject("Retry");
    int hiddenClicks = 0, shownClicks = 0;
    hidden.AddComponent<UIButton>().AddListener([&] { ++hiddenClicks; });
    hidden.SetActive(false);
    w.scene.CreateObject("Retry");  // no button on this one
    w.scene.CreateObject("Retry").AddComponent<UIButton>().AddListener([&] { ++shownClicks; });

    EXPECT_TRUE(UISystem::ClickByName(w.scene, "Retry"));
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(shownClicks, 1);
    EXPECT_FALSE(UISystem::ClickByName(w.scene, "Play"));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonWorld, ClickByNameWarnsAboutAMissingButton) {
    engine::LogCapture log;
    EXPECT_FALSE(UISystem::ClickByName(w.scene, "Settings"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Settings'"));
}

}  // namespace
