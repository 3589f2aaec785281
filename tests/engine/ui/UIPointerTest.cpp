// The pointer handler: which button a press and a release click.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::RectLayout;
using engine::UIButton;
using engine::Vec2;

namespace {

using Clicks = std::vector<std::string>;

// Input, then the pointer handler, on the default 540 x 960 screen. Widgets
// are placed by their centre in reference pixels from the bottom left, so
// with no camera a reference pixel is a screen pixel.
struct PointerWorld {
    // Input is added before the pointer handler, so that events fed before a step are there for
    // the handler within that same step.
    PointerWorld()
        : input(w.scene.AddSystem<engine::Input>()), pointer(w.scene.AddSystem<engine::UIPointer>()) {}

    // The anchor at the bottom left makes the offset a plain screen position. The pivot is left at
    // its default, the middle, which is why the offset is the widget's centre. The rect is
    // measured from the screen even under a parent, so children take the same coordinates as root
    // widgets.
    Object& Widget(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = parent ? parent->AddChild(name) : w.scene.CreateObject(name);
        auto& layout = o.AddComponent<RectLayout>();
        layout.anchor = {0.f, 0.f};
        layout.offset = centre;
        layout.size = size;
        return o;
    }
    // The image is a second catcher beside the button: with the button component disabled, the
    // image still takes the press. The listener copies the name, since the argument is gone by the
    // time a click comes.
    UIButton& Button(const std::string& name, Vec2 centre, Vec2 size, Object* parent = nullptr) {
        Object& o = Widget(name, centre, size, parent);
        o.AddComponent<engine::UIImage>();
        auto& b = o.AddComponent<UIButton>();
        b.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }

    // Feeding an event has its effect on the buttons at the next step, so each of these helpers
    // costs one frame, and a Tap costs two.
    void Press(Vec2 p) { input.FeedPointerDown(p), w.Step(); }
    void Move(Vec2 p) { input.FeedPointerMove(p), w.Step(); }
    void Release(Vec2 p) { input.FeedPointerUp(p), w.Step(); }
    void Tap(Vec2 p) { Press(p), Release(p); }

    testing_support::TestWorld w;
    engine::Input& input;
    engine::UIPointer& pointer;
    Clicks clicks;
};

// A panel (a view, no rect of its own) holding two overlapping buttons:
// Under spans x 170..370, Over (drawn later, so on top) x 200..400, both
// y 430..530.
struct Overlap : PointerWorld {
    // Under is created before Over, and the later sibling is drawn on top. The panel has to come
    // first in the member order because both buttons are added to it.
    Overlap()
        : panel(w.scene.CreateObject("Panel")),
          view(panel.AddComponent<engine::UIView>()),
          under(Button("Under", {270, 480}, {200, 100}, &panel)),
          over(Button("Over", {300, 480}, {200, 100}, &panel)) {}
    Object& panel;
    engine::UIView& view;
    UIButton& under;
    UIButton& over;
};

// x 290 lies in both 170..370 and 200..400, while 185 is in the first range but short of 200.
constexpr Vec2 kBoth{290, 480};
constexpr Vec2 kUnderOnly{185, 480};

// The press goes to the top-most thing that catches it, and stops there even when that thing
// cannot be clicked. Widgets that catch nothing are passed over, and so are inactive or disabled
// ones.
TEST(UIPointer, ATapGoesToTheTopMostWidgetThatCatchesIt) {
    struct Case {
        const char* name;
        std::function<void(Overlap&)> setup;
        Vec2 at;
        Clicks expected;
    };
    const Case cases[] = {
        {"the top one wins", [](Overlap&) {}, kBoth, {"Over"}},
        {"beside the top one", [](Overlap&) {}, kUnderOnly, {"Under"}},
        {"outside both", [](Overlap&) {}, {50, 50}, {}},
        {"top object inactive", [](Overlap& t) { t.over.GetObject().SetActive(false); }, kBoth, {"Under"}},
        {"top image and button disabled",
         [](Overlap& t) {
             // Both catchers have to go before the press can fall through to Under; the next case
             // leaves the image on and gets no click at all.
             t.over.SetEnabled(false);
             t.over.GetObject().GetComponent<engine::UIImage>()->SetEnabled(false);
         },
         kBoth,
         {"Under"}},
        {"top button disabled: its image still swallows",
         [](Overlap& t) { t.over.SetEnabled(false); },
         kBoth,
         {}},
        {"top not interactable swallows", [](Overlap& t) { t.over.interactable = false; }, kBoth, {}},
        {"panel view hidden", [](Overlap& t) { t.view.Hide(false); }, kBoth, {}},
        {"panel view fading out", [](Overlap& t) { t.view.Hide(true); }, kBoth, {}},
        {"a backdrop drawn over both",
         [](Overlap& t) {
             // Created at the root after the panel, so it is drawn over both buttons and its image
             // takes the press with no button to give it to.
             t.Widget("Backdrop", {270, 480}, {540, 960}).AddComponent<engine::UIImage>();
         },
         kBoth,
         {}},
        {"an icon inside the top button",
         [](Overlap& t) {
             // The icon's own image is hit first, but it is a child of the button, so the press
             // counts for Over.
             t.Widget("Icon", kBoth, {40, 40}, &t.over.GetObject()).AddComponent<engine::UIImage>().sprite =
                 "coin";
         },
         kBoth,
         {"Over"}},
        {"a picture that only shows, drawn over both, lets the press through",
         [](Overlap& t) {
             t.Widget("Hint", kBoth, {540, 200}).AddComponent<engine::UIImage>().catchesPointer = false;
         },
         kBoth,
         {"Over"}},
        {"a label drawn over both catches nothing",
         [](Overlap& t) {
             t.Widget("Label", {270, 480}, {540, 200}).AddComponent<engine::UIText>().text = "x";
         },
         kBoth,
         {"Over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Overlap t;
        c.setup(t);
        // One frame with the changed setup runs before the press, so the tap meets the widgets as
        // they stand after an update.
        t.w.Step();
        t.Tap(c.at);
        EXPECT_EQ(t.clicks, c.expected);
    }
}

// A press picks the button and the release must land on that same one; where the pointer goes in
// between does not matter.
TEST(UIPointer, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    // Steps: 'd' press, 'm' move, 'u' release, each at a point, one frame
    // each; "du" / "ud" are both fed before one frame.
    struct Step {
        const char* events;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Clicks expected;
    };
    // x 390 is inside Over's 200..400 and past Under's right edge at 370.
    constexpr Vec2 kOverOnly{390, 480}, kNowhere{50, 50};
    const Case cases[] = {
        {"press and release on one button", {{"d", kOverOnly}, {"u", kOverOnly}}, {"Over"}},
        {"both inside one frame", {{"du", kUnderOnly}}, {"Under"}},
        {"press on one, release on another", {{"d", kOverOnly}, {"u", kUnderOnly}}, {}},
        {"press on one, release on nothing", {{"d", kOverOnly}, {"u", kNowhere}}, {}},
        {"press on nothing, release on a button", {{"d", kNowhere}, {"u", kOverOnly}}, {}},
        {"slide off and back before releasing",
         {{"d", kOverOnly}, {"m", kUnderOnly}, {"m", kOverOnly}, {"u", kOverOnly}},
         {"Over"}},
        {"release and press again in one frame",
         {{"d", kOverOnly}, {"ud", kOverOnly}, {"u", kOverOnly}},
         {"Over", "Over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Overlap t;
        for (const Step& s : c.steps) {
            // All the letters of a step are fed before its single frame. In "ud" the release
            // completes the first click and the press starts a second, which the last "u"
            // completes, hence two clicks.
            for (const char* e = s.events; *e; ++e) {
                if (*e == 'd') t.input.FeedPointerDown(s.at);
                if (*e == 'm') t.input.FeedPointerMove(s.at);
                if (*e == 'u') t.input.FeedPointerUp(s.at);
            }
            t.w.Step();
        }
        EXPECT_EQ(t.clicks, c.expected);
    }
}

// Whether the button can be clicked is judged again at the release, so a change made between the
// two frames cancels the click though press and release hit the same spot.
TEST(UIPointer, AButtonThatStopsTakingClicksWhileHeldIsNotClicked) {
    const std::function<void(Overlap&)> changes[] = {
        [](Overlap& t) { t.over.interactable = false; },
        [](Overlap& t) { t.view.Hide(false); },
    };
    for (const auto& change : changes) {
        Overlap t;
        t.Press(kBoth);
        change(t);
        t.Release(kBoth);
        EXPECT_TRUE(t.clicks.empty());
    }
}

// PressedButton and PointerOnUI answer different questions. The first is null whenever the pointer
// is off the button that was pressed; the second stays true from a press on the interface through
// the frame of its release, so the game can leave that whole gesture alone.
TEST(UIPointer, PressedStateFollowsThePointerUntilRelease) {
    Overlap t;
    auto& pointer = t.pointer;
    t.Press(kBoth);
    EXPECT_EQ(pointer.PressedButton(), &t.over);
    EXPECT_TRUE(pointer.PointerOnUI());

    t.Move(kUnderOnly);
    EXPECT_EQ(pointer.PressedButton(), nullptr) << "off its button a press shows nothing pressed";
    EXPECT_TRUE(pointer.PointerOnUI()) << "the press still belongs to the interface";
    t.Move(kBoth);
    EXPECT_EQ(pointer.PressedButton(), &t.over);

    t.Release(kBoth);
    EXPECT_EQ(pointer.PressedButton(), nullptr);
    EXPECT_TRUE(pointer.PointerOnUI()) << "through the frame of the release";
    // A frame without events is needed to see the flag drop, since it is still set in the frame
    // that handled the release.
    t.w.Step();
    EXPECT_FALSE(pointer.PointerOnUI());

    t.Press({50, 50});
    EXPECT_FALSE(pointer.PointerOnUI()) << "a press on the world is the game's";
}

TEST(UIPointer, HitRectsFollowTheScreenSizeAndTheScales) {
    // A button laid out once and tapped on screens of other sizes (set on the
    // main camera, as the window does), and under scaled parents.
    struct Case {
        const char* name;
        Vec2 camera;  // 0: no camera, the default 540 x 960
        Vec2 anchor, pivot, offset, size;
        float parentScale;   // 1: no parent
        bool parentHasRect;  // a parent rect at the top centre, its pivot there
        // The miss is chosen to catch a wrong transform: in the 1080 x 1920 row it is the default
        // screen's hit point, and in the scaled rows it lies where the unscaled button would be.
        Vec2 hit, miss;
    };
    const Case cases[] = {
        // Top right, 30 reference pixels in: x 410..510, y 870..930.
        {"default screen", {0, 0}, {1, 1}, {1, 1}, {-30, -30}, {100, 60}, 1.f, false, {460, 900}, {400, 900}},
        // Twice the reference: x 820..1020, y 1740..1860.
        {"1080 x 1920",
         {1080, 1920},
         {1, 1},
         {1, 1},
         {-30, -30},
         {100, 60},
         1.f,
         false,
         {830, 1750},
         {460, 900}},
        // Landscape fits the reference by height, 1.125: x 1773.75..1886.25.
        {"1920 x 1080",
         {1920, 1080},
         {1, 1},
         {1, 1},
         {-30, -30},
         {100, 60},
         1.f,
         false,
         {1780, 1000},
         {1765, 1000}},
        // Half scale about the screen centre: x 370 +- 100 becomes 320 +- 50.
        {"scaled parent without a rect",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {370, 480},
         {200, 100},
         0.5f,
         false,
         {300, 480},
         {400, 480}},
        // Half scale about the top centre (270, 960): y 480 becomes 720.
        {"scaled parent with a rect",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {270, 480},
         {200, 100},
         0.5f,
         true,
         {270, 720},
         {270, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each tap gets a world of its own, so a click from the hit point cannot be counted
        // against the miss.
        for (Vec2 at : {c.hit, c.miss}) {
            PointerWorld t;
            if (c.camera.x > 0)
                t.w.scene.CreateObject("Camera").AddComponent<engine::Camera>().SetPixelSize(int(c.camera.x),
                                                                                             int(c.camera.y));
            Object* parent = nullptr;
            if (c.parentScale != 1.f) {
                parent = &t.w.scene.CreateObject("Parent");
                // The scale works about the parent's pivot on screen, or about the screen centre
                // if it has no rect. With a rect at the top centre, y becomes 960 + (480 - 960) *
                // 0.5 = 720; without one, x becomes 270 + (370 - 270) * 0.5 = 320.
                parent->SetLocalScale({c.parentScale, c.parentScale, 1.f});
                if (c.parentHasRect) {
                    auto& rect = parent->AddComponent<RectLayout>();
                    rect.anchor = rect.pivot = {0.5f, 1.f};
                }
            }
            // The centre passed here is a placeholder; anchor, pivot and offset are overwritten
            // below before the first step, so the handler never sees it.
            UIButton& b = t.Button("B", {0, 0}, c.size, parent);
            auto* layout = b.GetObject().GetComponent<RectLayout>();
            layout->anchor = c.anchor;
            layout->pivot = c.pivot;
            layout->offset = c.offset;
            t.Tap(at);
            EXPECT_EQ(t.clicks.size(), at == c.hit ? 1u : 0u) << "tap at " << at.x << ", " << at.y;
        }
    }
}

}  // namespace
