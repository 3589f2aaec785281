/*
 * Draws named icons out of ImGui primitives. Find looks a name up in two constant tables that pair
 * it with a Painter method; Has stops there, while Draw fills a Painter for that one call and runs
 * the method through its pointer. Shapes are given in a unit square that P maps to pixels, and
 * fill colours go through Col for the tint. What is added to the list later covers what came
 * before, so the order of calls inside a method is part of the picture.
 */
#include "engine/ui/UIIcons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

using math::kPi;

struct Painter {
    ImDrawList* list;
    ImVec2 c;
    float r;
    ImVec4 tint;

    // A colour given as 0xRRGGBB, times the tint.
    ImU32 Col(unsigned rgb, float a = 1.f) const {
        // Each byte is brought down to 0..1 before it is tinted: in 0xFFC83D the green byte 0xC8
        // is 200, 200 / 255 = 0.784, and a tint of 0.5 makes it 0.392.
        return ImGui::ColorConvertFloat4ToU32({((rgb >> 16) & 0xFF) / 255.f * tint.x,
                                               ((rgb >> 8) & 0xFF) / 255.f * tint.y,
                                               (rgb & 0xFF) / 255.f * tint.z, a * tint.w});
    }
    // The dark edge every light shape gets, untinted so it stays dark.
    ImU32 Edge() const { return ImGui::ColorConvertFloat4ToU32({0.118f, 0.165f, 0.267f, 0.85f * tint.w}); }
    // Icon space: (-1, -1) top left to (1, 1) bottom right of the square.
    ImVec2 P(float x, float y) const { return {c.x + x * r, c.y + y * r}; }
    // Visible width on one side of a shape. It grows with the icon but stays at a pixel or more: r
    // = 20 gives 2.8, r = 5 would give 0.7 and gets 1.
    float Edgewidth() const { return std::max(1.f, r * 0.14f); }

    // Filled triangle fans share inner edges; anti-aliasing those edges
    // would leave faint seams, and the outline drawn first covers the outer
    // ones anyway.
    template <class Fn>
    void WithoutFillAntiAliasing(Fn&& fn) const {
        const ImDrawListFlags saved = list->Flags;
        list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
        fn();
        list->Flags = saved;
    }

    void Polygon(const ImVec2* pts, int n, ImU32 fill) const {
        // A line is centred on its path, so twice the edge width leaves one width outside and puts
        // the other under the fill. The points must form a convex shape, or the fill spills over
        // the outline.
        list->AddPolyline(pts, n, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddConvexPolyFilled(pts, n, fill);
    }
    void Stroke(const ImVec2* pts, int n, float width, ImU32 colour) const {
        list->AddPolyline(pts, n, Edge(), ImDrawFlags_None, width + Edgewidth() * 2.f);
        for (int i = 0; i < n; ++i) list->AddCircleFilled(pts[i], (width + Edgewidth() * 2.f) * 0.5f, Edge());
        // The dark pass is complete before the coloured one starts; mixed, a later dark disc would
        // cover line already coloured. The discs on the points round the ends and joints.
        list->AddPolyline(pts, n, colour, ImDrawFlags_None, width);
        for (int i = 0; i < n; ++i) list->AddCircleFilled(pts[i], width * 0.5f, colour);
    }

    void Coin() const {
        list->AddCircleFilled(c, r, Col(0xB8860B));
        list->AddCircleFilled(c, r * 0.84f, Col(0xFFC83D));
        // A line of 0.1 r centred on 0.6 r, so the ring runs from about 0.55 r to 0.65 r. With 0
        // segments ImGui chooses the count by radius.
        list->AddCircle(c, r * 0.6f, Col(0xE0A22A), 0, r * 0.1f);
        list->AddRectFilled(P(-0.12f, -0.36f), P(0.12f, 0.36f), Col(0xE0A22A), r * 0.1f);
        list->AddCircleFilled(P(-0.42f, -0.42f), r * 0.13f, Col(0xFFFFFF, 0.75f));
    }
    void Dot() const {
        list->AddCircleFilled(c, r, Col(0xFFFFFF));
        list->AddCircleFilled(c, r * 0.76f, Col(0xFF3B3B));
    }
    void Circle() const { list->AddCircleFilled(c, r, Col(0xFFFFFF)); }
    void Play() const {
        // The points average to x = (-0.45 + 0.75 - 0.45) / 3 = -0.05, so the triangle's weight
        // sits near the centre although its box reaches further right.
        const ImVec2 pts[] = {P(-0.45f, -0.7f), P(0.75f, 0.f), P(-0.45f, 0.7f)};
        Polygon(pts, 3, Col(0xFFFFFF));
    }
    void Plus() const {
        const float w = r * 0.42f;
        const ImVec2 bar[] = {P(-0.75f, 0.f), P(0.75f, 0.f)};
        const ImVec2 post[] = {P(0.f, -0.75f), P(0.f, 0.75f)};
        // Both dark bars come before both light ones; otherwise the post's outline would cut
        // through the bar where they cross.
        list->AddLine(bar[0], bar[1], Edge(), w + Edgewidth() * 2.f);
        list->AddLine(post[0], post[1], Edge(), w + Edgewidth() * 2.f);
        list->AddLine(bar[0], bar[1], Col(0xFFFFFF), w);
        list->AddLine(post[0], post[1], Col(0xFFFFFF), w);
    }
    void Close() const {
        const float w = r * 0.36f;
        const ImVec2 a[] = {P(-0.6f, -0.6f), P(0.6f, 0.6f)};
        const ImVec2 b[] = {P(0.6f, -0.6f), P(-0.6f, 0.6f)};
        Stroke(a, 2, w, Col(0xFFFFFF));
        Stroke(b, 2, w, Col(0xFFFFFF));
    }
    void Check() const {
        const ImVec2 pts[] = {P(-0.62f, 0.02f), P(-0.18f, 0.46f), P(0.66f, -0.5f)};
        Stroke(pts, 3, r * 0.34f, Col(0xFFFFFF));
    }
    void ArrowUp() const {
        const ImVec2 head[] = {P(0.f, -0.85f), P(0.7f, -0.05f), P(-0.7f, -0.05f)};
        const ImVec2 shaft[] = {P(-0.28f, -0.1f), P(0.28f, -0.1f), P(0.28f, 0.8f), P(-0.28f, 0.8f)};
        // Polygon called twice would lay the second outline across the first fill. With both
        // outlines first the white parts merge: the shaft starts at y = -0.1, just above the
        // head's base at -0.05.
        list->AddPolyline(head, 3, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddPolyline(shaft, 4, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddConvexPolyFilled(shaft, 4, Col(0xFFFFFF));
        list->AddConvexPolyFilled(head, 3, Col(0xFFFFFF));
    }
    void Bolt() const {
        // Two overlapping triangles make the zigzag.
        const ImVec2 upper[] = {P(0.3f, -0.95f), P(-0.55f, 0.18f), P(0.12f, 0.18f)};
        // These are the points of upper negated, the same triangle turned half round about the
        // centre; move one and the other must follow to keep the symmetry.
        const ImVec2 lower[] = {P(-0.12f, -0.18f), P(0.55f, -0.18f), P(-0.3f, 0.95f)};
        list->AddPolyline(upper, 3, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddPolyline(lower, 3, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddConvexPolyFilled(upper, 3, Col(0xFFD54A));
        list->AddConvexPolyFilled(lower, 3, Col(0xFFD54A));
    }
    void Minus() const {
        const float w = r * 0.42f;
        const ImVec2 bar[] = {P(-0.75f, 0.f), P(0.75f, 0.f)};
        list->AddLine(bar[0], bar[1], Edge(), w + Edgewidth() * 2.f);
        list->AddLine(bar[0], bar[1], Col(0xFFFFFF), w);
    }
    // A loudspeaker: the box and cone, then waves (on) or a cross (off).
    void SpeakerBody() const {
        const ImVec2 cone[] = {P(-0.72f, -0.28f), P(-0.38f, -0.28f), P(0.02f, -0.7f),
                               P(0.02f, 0.7f),    P(-0.38f, 0.28f),  P(-0.72f, 0.28f)};
        list->AddPolyline(cone, 6, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        list->AddConvexPolyFilled(cone, 6, Col(0xFFFFFF));
    }
    void Speaker() const {
        SpeakerBody();
        const float w = r * 0.14f;
        for (int i = 0; i < 2; ++i) {
            // Radii of 0.38 r and 0.68 r. The arcs span 0.9 radians either side of angle 0, which
            // points right, away from the cone.
            const float radius = r * (0.38f + 0.3f * static_cast<float>(i));
            const ImVec2 centre = P(0.02f, 0.f);
            list->PathArcTo(centre, radius, -0.9f, 0.9f, 12);
            list->PathStroke(Edge(), ImDrawFlags_None, w + Edgewidth() * 2.f);
            // PathStroke empties the path, so the arc is laid again for the light pass.
            list->PathArcTo(centre, radius, -0.9f, 0.9f, 12);
            list->PathStroke(Col(0xFFFFFF), ImDrawFlags_None, w);
        }
    }
    void SpeakerOff() const {
        SpeakerBody();
        const float w = r * 0.16f;
        const ImVec2 a[] = {P(0.3f, -0.3f), P(0.85f, 0.3f)};
        const ImVec2 b[] = {P(0.85f, -0.3f), P(0.3f, 0.3f)};
        Stroke(a, 2, w, Col(0xFF3B3B));
        Stroke(b, 2, w, Col(0xFF3B3B));
    }
    // A pointing hand in the units' skin tone, the tip of the index finger
    // at the top centre of the square: place the square so that its top
    // centre is the point shown.
    void Finger() const {
        const ImU32 skin = Col(0xF2C49B), shade = Col(0xD9A77E);
        const float e = Edgewidth();
        // Border and corner radius both grow by e, which keeps the dark edge equally wide along
        // the sides and round the corners.
        auto rounded = [&](ImVec2 a, ImVec2 b, float radius, ImU32 fill) {
            list->AddRectFilled({a.x - e, a.y - e}, {b.x + e, b.y + e}, Edge(), radius + e);
            list->AddRectFilled(a, b, fill, radius);
        };
        // Folded fingers and thumb first; the index finger and the palm over them.
        rounded(P(-0.62f, 0.02f), P(-0.16f, 0.42f), r * 0.2f, shade);
        rounded(P(0.14f, -0.08f), P(0.44f, 0.3f), r * 0.14f, shade);
        rounded(P(0.36f, -0.02f), P(0.66f, 0.34f), r * 0.14f, shade);
        rounded(P(-0.4f, 0.f), P(0.6f, 0.98f), r * 0.3f, skin);
        rounded(P(-0.16f, -1.f), P(0.16f, 0.3f), r * 0.16f, skin);
        list->AddRectFilled(P(-0.14f, 0.f), P(0.14f, 0.34f), skin);
        // The folded fingers' creases on the back of the hand, and the nail.
        for (float x : {0.22f, 0.42f})
            list->AddLine(P(x, 0.04f), P(x, 0.34f), Col(0xC08A62), std::max(1.f, r * 0.06f));
        list->AddRectFilled(P(-0.09f, -0.93f), P(0.09f, -0.7f), Col(0xFFE3CC), r * 0.07f);
    }
    void Star() const {
        std::array<ImVec2, 10> pts;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, which is up because y grows downwards, and turns 36 degrees a
            // step, long and short radius in turn. For i = 1 the angle is -54 degrees and k is
            // 0.42: about (0.25, -0.34), moved down to (0.25, -0.29).
            const float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 5.f;
            const float k = i % 2 == 0 ? 0.95f : 0.42f;
            pts[i] = P(std::cos(a) * k, std::sin(a) * k + 0.05f);
        }
        list->AddPolyline(pts.data(), 10, Edge(), ImDrawFlags_Closed, Edgewidth() * 2.f);
        // A star is not convex, so it is filled as ten triangles round (0, 0.05), the same shift
        // the points got; % 10 joins the last point to the first.
        WithoutFillAntiAliasing([&] {
            for (int i = 0; i < 10; ++i)
                list->AddTriangleFilled(P(0.f, 0.05f), pts[i], pts[(i + 1) % 10], Col(0xFFD54A));
        });
    }
    // A cartridge standing upright: copper tip over a brass case (power).
    void Bullet() const {
        const ImVec2 tip[] = {P(0.f, -0.95f), P(0.3f, -0.55f), P(0.3f, -0.2f), P(-0.3f, -0.2f),
                              P(-0.3f, -0.55f)};
        const ImVec2 body[] = {P(-0.34f, -0.22f), P(0.34f, -0.22f), P(0.34f, 0.72f), P(-0.34f, 0.72f)};
        const ImVec2 rim[] = {P(-0.42f, 0.72f), P(0.42f, 0.72f), P(0.42f, 0.92f), P(-0.42f, 0.92f)};
        // The tip comes last so that its outline falls over the top of the case and parts the two
        // metals.
        Polygon(body, 4, Col(0xFFC83D));
        Polygon(rim, 4, Col(0xE0A22A));
        Polygon(tip, 5, Col(0xD9823B));
        list->AddRectFilled(P(-0.22f, -0.12f), P(-0.08f, 0.62f), Col(0xFFFFFF, 0.45f), r * 0.05f);
    }
    // A police recruit: a face under a blue cap, with a green plus (a new unit).
    void Recruit() const {
        list->AddCircleFilled(P(-0.1f, 0.12f), r * 0.62f, Edge());
        list->AddCircleFilled(P(-0.1f, 0.12f), r * 0.52f, Col(0xF2C49B));
        const ImVec2 cap[] = {P(-0.66f, -0.12f), P(-0.56f, -0.62f), P(-0.1f, -0.82f), P(0.36f, -0.62f),
                              P(0.46f, -0.12f)};
        Polygon(cap, 5, Col(0x2F6FDE));
        list->AddRectFilled(P(-0.72f, -0.2f), P(0.56f, -0.04f), Col(0x1E2A44), r * 0.06f);
        list->AddCircleFilled(P(-0.1f, -0.46f), r * 0.12f, Col(0xFFD54A));
        list->AddCircleFilled(P(-0.3f, 0.16f), r * 0.07f, Col(0x1E2A44));
        list->AddCircleFilled(P(0.1f, 0.16f), r * 0.07f, Col(0x1E2A44));
        list->AddCircleFilled(P(0.56f, 0.52f), r * 0.4f, Edge());
        list->AddCircleFilled(P(0.56f, 0.52f), r * 0.32f, Col(0x4CD964));
        list->AddLine(P(0.38f, 0.52f), P(0.74f, 0.52f), Col(0xFFFFFF), r * 0.12f);
        list->AddLine(P(0.56f, 0.34f), P(0.56f, 0.7f), Col(0xFFFFFF), r * 0.12f);
    }
    // Two banknotes behind a coin (income).
    void Cash() const {
        // One note moved by (dx, dy). The dark rect is 0.08 larger on each side, and the ring sits
        // at (-0.1, -0.1), the middle of both.
        const auto note = [&](float dx, float dy, unsigned fill) {
            list->AddRectFilled(P(-0.85f + dx, -0.5f + dy), P(0.65f + dx, 0.3f + dy), Edge(), r * 0.14f);
            list->AddRectFilled(P(-0.77f + dx, -0.42f + dy), P(0.57f + dx, 0.22f + dy), Col(fill), r * 0.1f);
            list->AddCircle(P(-0.1f + dx, -0.1f + dy), r * 0.18f, Col(0x2E9E57), 0, r * 0.08f);
        };
        note(0.2f, -0.3f, 0x7FE08A);
        note(0.f, 0.f, 0x4CD964);
        const ImVec2 centre = P(0.42f, 0.46f);
        // Coin() works only round c at the full r, so the small coin is built here from its own
        // discs.
        list->AddCircleFilled(centre, r * 0.48f, Edge());
        list->AddCircleFilled(centre, r * 0.4f, Col(0xB8860B));
        list->AddCircleFilled(centre, r * 0.33f, Col(0xFFC83D));
        list->AddRectFilled({centre.x - r * 0.05f, centre.y - r * 0.18f},
                            {centre.x + r * 0.05f, centre.y + r * 0.18f}, Col(0xE0A22A), r * 0.04f);
    }
};

using Method = void (Painter::*)() const;
struct Entry {
    std::string_view name;
    Method draw;
};
// A new icon needs a const Painter method without parameters and a row here or in kSoundIcons.
// Names must be unique across both, as Find stops at the first match.
constexpr Entry kIcons[] = {
    {"coin", &Painter::Coin},   {"dot", &Painter::Dot},          {"circle", &Painter::Circle},
    {"play", &Painter::Play},   {"plus", &Painter::Plus},        {"close", &Painter::Close},
    {"check", &Painter::Check}, {"arrow_up", &Painter::ArrowUp}, {"bolt", &Painter::Bolt},
    {"star", &Painter::Star},   {"bullet", &Painter::Bullet},    {"recruit", &Painter::Recruit},
    {"cash", &Painter::Cash},   {"finger", &Painter::Finger},
};
// The sound settings' icons.
constexpr Entry kSoundIcons[] = {
    {"minus", &Painter::Minus},
    {"speaker", &Painter::Speaker},
    {"speaker_off", &Painter::SpeakerOff},
};

// Compares exactly, capitals included. The result points into a constant table, so it stays valid
// and nobody frees it.
const Entry* Find(std::string_view name) {
    for (const Entry& e : kIcons)
        if (e.name == name) return &e;
    for (const Entry& e : kSoundIcons)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

bool UIIcons::Has(std::string_view name) {
    return Find(name) != nullptr;
}

bool UIIcons::Draw(ImDrawList* list, std::string_view name, const ImVec2& centre, float radius,
                   const ImVec4& tint) {
    const Entry* e = Find(name);
    if (!e) return false;
    // A known icon that would be invisible still counts as drawn: false makes UIRenderer warn
    // about the name and draw a plain rect.
    if (radius <= 0.f || tint.w <= 0.f) return true;
    const Painter p{list, centre, radius, tint};
    (p.*(e->draw))();
    return true;
}

}  // namespace engine
