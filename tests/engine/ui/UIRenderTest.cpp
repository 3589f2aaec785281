// The interface drawn with ImGui into a real (hidden) window, read back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/TextLook.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "support/ProcessGlWindow.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

struct Rgb {
    int r, g, b;
};

// A frame read back from the window: rows bottom up, so (x, y) are the
// engine's screen pixels.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb At(int x, int y) const {
        // Four bytes to a pixel and no padding between rows. The cast comes first so that the
        // product is computed in std::size_t. The caller must keep x and y inside the frame.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Pixels that pred accepts, inside or outside [min, max).
    template <class Pred>
    int Count(Pred&& pred, Vec2 min, Vec2 max, bool inside) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Half-open bounds, so a rect from 10 to 20 covers ten columns. Passing inside as
                // false counts the rest of the frame with the same test.
                const bool in = x >= min.x && x < max.x && y >= min.y && y < max.y;
                if (in == inside && pred(At(x, y))) ++n;
            }
        return n;
    }
};

// The tolerance is per channel and absorbs rounding in blending and read-back. The wanted colour
// is captured by value because the lambda outlives this call.
auto Near(Rgb want, int tolerance = 6) {
    return [=](Rgb c) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    };
}
// Over the black clear colour, blending at some alpha just scales the channels: green's 0.8 at
// alpha 0.75 reads back as 0.8 * 0.75 * 255 = 153.
Rgb Bytes(const Vec4& c, float alpha = 1.f) {
    return {int(std::lround(c.r * alpha * 255)), int(std::lround(c.g * alpha * 255)),
            int(std::lround(c.b * alpha * 255))};
}

// The process's hidden window with a fresh interface layer and renderer per
// test, and a main camera the size of the drawable (as the game keeps it).
class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = testing_support::ProcessGlWindow(&error);
        if (!window) GTEST_SKIP() << "no window here: " << error;
        layer = engine::ImGuiLayer::Create(*window, &error);
        ASSERT_TRUE(layer) << error;
        EXPECT_TRUE(layer->HasInterfaceFont());
        w = std::make_unique<testing_support::TestWorld>();
        // The renderer is handed the layer by reference, so the layer must exist before the world
        // and outlive it.
        w->scene.AddSystem<engine::UIRenderer>(*layer);
        AddCamera();
    }
    // The world goes first because its UIRenderer refers to the layer. Both resets are harmless on
    // null, which matters when SetUp skipped for want of a window. The window itself is borrowed
    // from the process and stays.
    void TearDown() override {
        w.reset();
        layer.reset();
    }
    void AddCamera() {
        camera = &w->scene.CreateObject("Camera").AddComponent<engine::Camera>();
        camera->SetPixelSize(window->DrawableWidth(), window->DrawableHeight());
    }

    // One scene step over a black frame, read back before any swap.
    Frame Render() {
        Frame f{window->DrawableWidth(), window->DrawableHeight(), {}};
        glViewport(0, 0, f.width, f.height);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The interface is drawn during the step, so the clear has to come before it and the
        // read-back after it.
        w->Step();
        f.rgba.resize(static_cast<std::size_t>(f.width) * f.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        return f;
    }
    // Layout rect -> screen pixels on this window.
    Vec2 Min(const engine::RectLayout& l) const { return l.ComputeRect(ScreenSize()).min; }
    Vec2 Max(const engine::RectLayout& l) const { return l.ComputeRect(ScreenSize()).Max(); }
    Vec2 ScreenSize() const { return {float(camera->PixelWidth()), float(camera->PixelHeight())}; }

    engine::Window* window = nullptr;
    std::unique_ptr<engine::ImGuiLayer> layer;
    std::unique_ptr<testing_support::TestWorld> w;
    engine::Camera* camera = nullptr;
};

TEST_F(RenderWorld, AButtonAndItsLabelAppearInTheButtonsRect) {
    // A button in the upper half, so that a frame drawn upside down misses
    // its rect, under a panel view.
    struct Case {
        const char* name;
        bool interactable;
        bool fading;  // the panel a quarter of the way through an animated hide
    };
    const Case cases[] = {
        {"shown", true, false}, {"fading out", true, true}, {"not interactable", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the scene takes the camera with it, so AddCamera must follow at once to replace
        // the pointer that Min, Max and ScreenSize use.
        w->scene.Clear();
        AddCamera();
        Object& panel = w->scene.CreateObject("Panel");
        auto& view = panel.AddComponent<engine::UIView>();
        view.hideDuration = 1.f;
        // A hidden scale of 1 keeps the panel from shrinking as it fades, so the rect computed
        // from the layout still matches what is drawn.
        view.hiddenScale = 1.f;
        Object& play = panel.AddChild("Play");
        auto& layout = play.AddComponent<engine::RectLayout>();
        layout.anchor = {0.5f, 0.75f};
        layout.size = {240, 120};
        const Vec4 green{0.2f, 0.8f, 0.3f, 1.f};
        play.AddComponent<engine::UIImage>().colour = green;
        play.AddComponent<engine::UIButton>().interactable = c.interactable;
        Object& label = play.AddChild("Label");
        auto& labelLayout = label.AddComponent<engine::RectLayout>();
        // The label's rect is measured from the screen, not from the button, so it needs the
        // button's anchor and size to lie over it.
        labelLayout.anchor = layout.anchor;
        labelLayout.size = layout.size;
        label.AddComponent<engine::UIText>().text = "PLAY";

        if (c.fading) {
            view.Hide(true);
            // Render steps once more, so the picture is taken at frame 15, a quarter of a second
            // into the one-second hide at 60 frames a second.
            w->Step(14);
        }
        const Frame f = Render();
        // Read after Render, so that it is the alpha of the frame that was drawn, not of the one
        // before.
        const float alpha = view.Alpha();
        const Vec2 min = Min(layout), max = Max(layout);
        const float area = (max.x - min.x) * (max.y - min.y);

        const int face = f.Count(Near(Bytes(green, alpha)), min, max, true);
        if (c.interactable) {
            // Well under the full area, because the label's pixels cover part of the face and do
            // not match its colour.
            EXPECT_GT(face, area * 0.3f)
                << "the face shows the image colour" << (c.fading ? " times the view's alpha" : "");
        } else {
            EXPECT_EQ(face, 0) << "a button that cannot be clicked is grey";
            // Grey means channels within 24 of each other; the floor on red keeps the black
            // background from counting.
            const auto grey = [](Rgb p) {
                return p.r > 60 && std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 24;
            };
            EXPECT_GT(f.Count(grey, min, max, true), area * 0.3f);
        }
        const auto anyColour = [](Rgb p) { return p.r + p.g + p.b > 0; };
        // The rect is widened by a pixel on each side to allow for edges that fall between pixels.
        EXPECT_EQ(f.Count(anyColour, min - Vec2{1.f}, max + Vec2{1.f}, false), 0)
            << "nothing drawn outside the rect";
        const auto white = [&](Rgb p) {
            return p.r >= 235 * alpha && p.g >= 235 * alpha && p.b >= 235 * alpha;
        };
        EXPECT_GT(f.Count(white, min, max, true), 100) << "the label";
    }
}

TEST_F(RenderWorld, AWorldTextIsDrawnWhereItsObjectProjectsAtItsWorldHeight) {
    // The camera at the origin looking down +z; a label 10 units ahead.
    Object& gate = w->scene.CreateObject("Gate");
    gate.SetPosition({1.5f, 2.f, 10.f});
    auto& look = gate.AddComponent<engine::TextLook>();
    look.text = "+5";
    look.colour = {1.f, 1.f, 0.f};
    look.height = 1.f;

    const Frame f = Render();
    const Vec3 at = camera->WorldToScreenPoint(gate.Position());
    // At depth z the screen's height spans 2 * tan(fov / 2) * z world units. With a 90 degree
    // view, 960 pixels and z = 10 that is 20 units, so a height of 1 would come to 48 pixels.
    const float capPixels = look.height * float(camera->PixelHeight()) /
                            (2.f * std::tan(glm::radians(camera->fieldOfView) * 0.5f)) / at.z;

    const auto yellow = Near({255, 255, 0}, 10);
    // The starting values are beyond both ends, so if no yellow is found top stays -1 and the
    // assertion below stops the test before the extents are used.
    int top = -1, bottom = f.height;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (yellow(f.At(x, y))) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
    ASSERT_GE(top, 0) << "the label is drawn";
    EXPECT_NEAR(0.5f * (top + bottom), at.y, capPixels * 0.2f) << "centred on the projected point";
    EXPECT_NEAR(float(top - bottom), capPixels, capPixels * 0.2f)
        << "capitals as tall as height world units there";
    // No yellow may lie outside a box four capital heights on a side round the projected point,
    // which also catches a label shifted sideways, as the checks above look at rows alone.
    EXPECT_EQ(f.Count(yellow, Vec2{at.x, at.y} - Vec2{capPixels * 2.f},
                      Vec2{at.x, at.y} + Vec2{capPixels * 2.f}, false),
              0);
}

}  // namespace
