#include "engine/ui/UIRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/TextLook.h"
#include "engine/render/WorldLabelLayout.h"
#include "engine/render/WorldLabels.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/OutlinedText.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIIcons.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

namespace {

// Looks, in reference pixels (times the widget's scale).
constexpr float kCornerRadius = 22.f;
constexpr float kButtonLip = 7.f;
// Share of a rect's width a text may fill before it is shrunk.
constexpr float kTextRoom = 0.9f;
// The dark of text outlines: the palette's navy #1E2A44, a little see-through.
const ImVec4 kOutline{0.118f, 0.165f, 0.267f, 0.9f};
// World labels smaller than this many pixels are not worth drawing.
constexpr float kSmallestWorldText = 4.f;

ImVec4 Straight(const Vec4& c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
ImU32 U32(const ImVec4& c) {
    return ImGui::ColorConvertFloat4ToU32(c);
}
ImVec4 Scaled(const ImVec4& c, float k) {
    return {c.x * k, c.y * k, c.z * k, c.w};
}
ImVec4 WithAlpha(ImVec4 c, float a) {
    c.w *= a;
    return c;
}
// A button that cannot be clicked keeps a hint of its colour under grey.
ImVec4 Greyed(const ImVec4& c) {
    const float lum = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
    const float g = 0.35f + 0.45f * lum;
    return {g + (c.x - g) * 0.08f, g + (c.y - g) * 0.08f, g + (c.z - g) * 0.08f, c.w};
}

struct Box {
    ImVec2 min, max;  // ImGui coordinates: min is the top left
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    ImVec2 Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    Box Down(float dy) const { return {{min.x, min.y + dy}, {max.x, max.y + dy}}; }
};

Box ToBox(const ImGuiLayer& layer, const ScreenRect& r) {
    const ImVec2 a = layer.ToImGui(r.min), b = layer.ToImGui(r.Max());
    return {{a.x, b.y}, {b.x, a.y}};
}

float Rounding(const Box& box, const Vec2& display, float scale) {
    const bool spansWidth = box.min.x <= 0.5f && box.max.x >= display.x - 0.5f;
    const bool spansHeight = box.min.y <= 0.5f && box.max.y >= display.y - 0.5f;
    if (spansWidth || spansHeight) return 0.f;
    return std::min(kCornerRadius * scale, 0.5f * std::min(box.Width(), box.Height()));
}

// A plain image: one rounded rect.
void DrawPanel(ImDrawList* list, const Box& box, const ImVec4& colour, float rounding) {
    list->AddRectFilled(box.min, box.max, U32(colour), rounding);
}

// The lip: the band a rounded rect's bottom edge sweeps when lifted by lip
// pixels, so that it never lies under the face (a translucent face over a
// lip would blend twice). Filled as a strip of quads between the bottom
// outline and the same outline lifted; the outer edge is then smoothed with
// an anti-aliased stroke, the inner one is covered by the face's own.
void DrawLip(ImDrawList* list, const Box& box, float rounding, float lip, ImU32 colour) {
    std::vector<ImVec2> bottom;  // right side, bottom right corner, ..., left side
    const int segments = std::clamp(static_cast<int>(rounding * 0.5f), 2, 16);
    const auto arc = [&](ImVec2 centre, float from, float to) {
        for (int i = 0; i <= segments; ++i) {
            const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
            bottom.push_back({centre.x + std::cos(a) * rounding, centre.y + std::sin(a) * rounding});
        }
    };
    constexpr float kHalfPi = 1.5707963f;
    arc({box.max.x - rounding, box.max.y - rounding}, 0.f, kHalfPi);
    arc({box.min.x + rounding, box.max.y - rounding}, kHalfPi, 2.f * kHalfPi);

    const ImDrawListFlags saved = list->Flags;
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    for (std::size_t i = 0; i + 1 < bottom.size(); ++i) {
        const ImVec2 a = bottom[i], b = bottom[i + 1];
        list->AddQuadFilled({a.x, a.y - lip}, {b.x, b.y - lip}, b, a, colour);
    }
    list->Flags = saved;
    bottom.insert(bottom.begin(), {bottom.front().x, bottom.front().y - lip});
    bottom.push_back({bottom.back().x, bottom.back().y - lip});
    list->AddPolyline(bottom.data(), static_cast<int>(bottom.size()), colour, ImDrawFlags_None, 1.f);
}

// A button face over its lip; a press lowers the face onto the lip. A soft
// gloss lights the face's upper part.
void DrawButtonFace(ImDrawList* list, const Box& box, const ImVec4& colour, float rounding, float lip,
                    bool pressed) {
    lip = std::min(lip, box.Height() * 0.25f);
    Box face = box;
    if (pressed) {
        face.min.y += lip;
        list->AddRectFilled(face.min, face.max, U32(Scaled(colour, 0.88f)), rounding);
    } else {
        face.max.y -= lip;
        rounding = std::min(rounding, 0.5f * face.Height());
        DrawLip(list, box, rounding, lip, U32(Scaled(colour, 0.62f)));
        list->AddRectFilled(face.min, face.max, U32(colour), rounding);
    }
    const ImVec2 glossMax{face.max.x, face.min.y + face.Height() * 0.45f};
    list->AddRectFilled(face.min, glossMax, U32(ImVec4(1.f, 1.f, 1.f, 0.16f * colour.w)), rounding,
                        ImDrawFlags_RoundCornersTop);
}

}  // namespace

void UIRenderer::OnBeforeRender(Scene& scene) {
    FrameCanvas* canvas = scene.GetSystem<FrameCanvas>();
    if (!canvas) return;
    prepared_ = Prepare(scene);
    if (prepared_) layer_.AddChanges(canvas->Changes());
}

void UIRenderer::OnRender(Scene& scene) {
    if (!prepared_ && !Prepare(scene)) return;
    prepared_ = false;
    layer_.Draw(scene.GetSystem<FrameCanvas>());
}

bool UIRenderer::Prepare(Scene& scene) {
    if (!layer_.BeginFrame()) return false;
    DrawWorldTexts(scene);
    DrawWidgets(scene);
    layer_.Finish();
    return true;
}

void UIRenderer::DrawWorldTexts(Scene& scene) {
    const Camera* camera = Camera::Main(scene);
    if (!camera) return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();

    // Sized from the font, then laid out so that no label covers another.
    struct Sized {
        ShownLabel label;
        float size;  // font pixel size at full scale
    };
    std::vector<Sized> shown;
    std::vector<WorldLabel> boxes;
    for (const ShownLabel& l : CollectWorldLabels(scene, *camera)) {
        ImFont* font = layer_.FontFor(l.capPixels * 1.4f);
        const ImFontGlyph* cap = font->FindGlyph('H');
        const float capFraction = cap && cap->Y1 > cap->Y0 ? (cap->Y1 - cap->Y0) / font->FontSize : 0.73f;
        const float size = l.capPixels / capFraction;
        if (size < kSmallestWorldText || size > layer_.DisplaySize().y * 2.f) continue;
        const float outline = 2.f * std::max(1.f, OutlinedText::kOutlineFraction * size);
        const Vec2 box(OutlinedText::Measure(layer_.FontFor(size), size, l.look->text).x + outline,
                       l.capPixels + outline);
        shown.push_back({l, size});
        boxes.push_back({{l.screen.x, l.screen.y}, box, l.screen.z, l.look->drawOrder});
    }
    const WorldLabelLayout layout = WorldLabelLayout::Place(boxes);
    for (const std::size_t i : layout.order) {
        const Sized& s = shown[i];
        const PlacedLabel& p = layout.placed[i];
        const float size = s.size * p.scale;
        const ImVec4 fill{s.label.look->colour.r, s.label.look->colour.g, s.label.look->colour.b, 1.f};
        ImFont* font = layer_.FontFor(size);
        OutlinedText::Draw(list, font, layer_.OutlineOf(font), size, layer_.ToImGui(p.centre),
                           s.label.look->text, fill, kOutline);
    }
}

void UIRenderer::DrawWidgets(Scene& scene) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const UIPointer* pointer = scene.GetSystem<UIPointer>();
    const UIButton* pressed = pointer ? pointer->PressedButton() : nullptr;
    const Vec2 display = layer_.DisplaySize();

    for (const UIWidget& w : UIWidgets::Collect(scene, UIWidgets::ScreenSize(scene))) {
        if (w.alpha <= 0.f) continue;
        const bool isPressed = pressed && w.button == pressed;
        // Whatever sits inside a pressed button moves down with its face.
        const bool insidePressed = pressed && w.owner == pressed && !isPressed;
        Box box = ToBox(layer_, w.rect);
        if (insidePressed) box = box.Down(std::min(kButtonLip * w.scale, 0.25f * box.Height()));

        if (const UIImage* image = w.image) {
            ImVec4 colour = Straight(image->colour, w.alpha);
            // A button that cannot take a click greys, and what sits on it dims.
            if (w.button && !w.button->CanClick())
                colour = Greyed(colour);
            else if (!w.button && w.owner && !w.owner->CanClick())
                colour = Scaled(Greyed(colour), 0.9f);
            if (image->HasSprite()) {
                const float side = std::min(box.Width(), box.Height());
                float radius = side * 0.5f;
                if (isPressed) {
                    radius *= 0.92f;
                    colour = Scaled(colour, 0.88f);
                }
                if (!UIIcons::Draw(list, image->sprite, box.Centre(), radius, colour)) {
                    if (unknownSprites_.insert(image->sprite).second)
                        log::Warning("No built-in sprite '" + image->sprite + "'; drawing '" +
                                     w.object->Name() + "' as a plain rect");
                    DrawPanel(list, box, colour, Rounding(box, display, w.scale));
                }
            } else if (w.button) {
                DrawButtonFace(list, box, colour, Rounding(box, display, w.scale), kButtonLip * w.scale,
                               isPressed);
            } else {
                DrawPanel(list, box, colour, Rounding(box, display, w.scale));
            }
        }

        if (const UIText* text = w.text; text && !text->text.empty()) {
            float size = text->fontSize * w.scale * textScale;
            if (size <= 0.f) continue;
            ImFont* font = layer_.FontFor(size);
            // Too wide for its rect: shrunk until it fits with a little air
            // on each side, outline included.
            const float width = OutlinedText::Measure(font, size, text->text).x;
            const float room = box.Width() * kTextRoom;
            if (width > room && width > 0.f) {
                size *= room / width;
                font = layer_.FontFor(size);
            }
            ImVec2 centre = box.Centre();
            // A label on a raised button sits on its face: above the lip,
            // or on it once the face is pushed down.
            if (w.button && w.image && !w.image->HasSprite())
                centre.y += (isPressed ? 0.5f : -0.5f) * std::min(kButtonLip * w.scale, 0.25f * box.Height());
            OutlinedText::Draw(list, font, layer_.OutlineOf(font), size, centre, text->text,
                               Straight(text->colour, w.alpha),
                               WithAlpha(kOutline, text->colour.a * w.alpha));
        }
    }
}

}  // namespace engine
