/*
 * Checks how an animator keeps its named on/off flags: declaring, setting, resetting and reading
 * them, and what it reports. The fixture declares the flags first and subscribes afterwards, so
 * the recorded list holds only changes made by a test. Tests compare that list, the animator's own
 * change counter and captured log warnings. Flag state is independent of whether the animator is
 * switched on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "support/TestWorld.h"

using engine::Animator;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A character's animator with the game's flags; IsRunning starts on.
class AnimatorWorld : public ::testing::Test {
protected:
    AnimatorWorld() : object(w.scene.CreateObject("Soldier")), animator(object.AddComponent<Animator>()) {
        animator.DeclareBool("IsRunning", true);
        animator.DeclareBool("IsFight");
        animator.DeclareBool("IsGrabbed");
        animator.DeclareBool("IsFinalDance");
        changed = animator.onFlagChanged.Subscribe(
            [this](const std::string& name, bool value) { changes.emplace_back(name, value); });
    }
    testing_support::TestWorld w;
    // Members are initialised in the order declared: the world must exist before the object, and
    // the object before the animator added to it.
    engine::Object& object;
    Animator& animator;
    engine::Subscription changed;
    std::vector<std::pair<std::string, bool>> changes;
};

TEST_F(AnimatorWorld, FlagsStartAtTheirDeclaredValueAndReportRealChanges) {
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_FALSE(animator.GetBool("IsFight"));

    animator.SetBool("IsFight", true);
    animator.SetBool("IsFight", true);  // same value: no change
    animator.SetBool("IsRunning", false);
    animator.SetBool("IsFinalDance", true);

    EXPECT_TRUE(animator.GetBool("IsFight"));
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    EXPECT_FALSE(animator.GetBool("IsGrabbed")) << "flags are independent";
    using Change = std::pair<std::string, bool>;
    EXPECT_EQ(changes,
              (std::vector<Change>{{"IsFight", true}, {"IsRunning", false}, {"IsFinalDance", true}}));
    EXPECT_EQ(animator.ChangeCount(), 3u);

    // Three flags differ from their declared values at this point, so the reset makes three more
    // changes and the counter goes from 3 to 6. IsGrabbed is already at its default and adds
    // nothing.
    animator.ResetToDefaults();
    EXPECT_TRUE(animator.GetBool("IsRunning"));
    EXPECT_FALSE(animator.GetBool("IsFight"));
    EXPECT_EQ(animator.ChangeCount(), 6u);
}

TEST_F(AnimatorWorld, UnknownFlagWarnsAndChangesNothing) {
    LogCapture log;
    animator.SetBool("IsJumping", true);
    EXPECT_FALSE(animator.GetBool("IsJumping"));
    // This lookup uses another spelling, so it doesn't add to the count for 'IsJumping' below.
    EXPECT_FALSE(animator.GetBool("isrunning")) << "names are case sensitive";

    // One message comes from setting the unknown flag and one from reading it. HasBool is called
    // only after this count.
    EXPECT_EQ(log.Count("'IsJumping'"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Soldier'"));
    EXPECT_FALSE(animator.HasBool("IsJumping")) << "setting does not declare";
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(animator.ChangeCount(), 0u);
}

TEST_F(AnimatorWorld, DeclaringTwiceKeepsTheCurrentValue) {
    LogCapture log;
    animator.SetBool("IsGrabbed", true);
    // The second default differs from the current value, so the check can tell a kept value from
    // an overwritten one.
    animator.DeclareBool("IsGrabbed", false);
    EXPECT_TRUE(animator.GetBool("IsGrabbed"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'IsGrabbed'"));
}

// Switched off by its own flag or by its object: flags survive and stay
// writable; the pose system sees IsEnabled() false and holds the pose.
TEST_F(AnimatorWorld, SwitchedOffAnimatorKeepsItsFlags) {
    animator.SetBool("IsFight", true);
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object inactive" : "component disabled");
        if (viaObject)
            object.SetActive(false);
        else
            animator.SetEnabled(false);
        w.Step();
        EXPECT_FALSE(animator.IsEnabled());
        EXPECT_TRUE(animator.GetBool("IsFight"));
        EXPECT_TRUE(animator.GetBool("IsRunning"));
        // Written while switched off: the first round turns the flag on and the second turns it
        // off again. With the IsFight change before the loop that makes three changes in all.
        animator.SetBool("IsFinalDance", !animator.GetBool("IsFinalDance"));

        // Both switches are restored whichever one was used, so the second round starts from a
        // running animator and tests the object's switch alone.
        object.SetActive(true);
        animator.SetEnabled(true);
        EXPECT_TRUE(animator.IsEnabled());
        EXPECT_TRUE(animator.GetBool("IsFight"));
    }
    EXPECT_FALSE(animator.GetBool("IsFinalDance")) << "toggled once per round while off";
    EXPECT_EQ(animator.ChangeCount(), 3u);
}

}  // namespace
