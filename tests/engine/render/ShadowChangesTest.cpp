// Which shadow texels a frame redraws, from the casters the map was last
// drawn with and this frame's: a table of frame sequences through
// ShadowChanges.
#include "engine/render/ShadowChanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Mat4;
using engine::ShadowChanges;
using Rect = engine::ShadowMap::TexelRect;
using Casters = std::vector<ShadowChanges::Print>;

const Mat4 kFit(1.f);
// A shift of a hundredth along one axis: even so small a change of the fit must give a whole
// redraw.
const Mat4 kOtherFit = glm::translate(Mat4(1.f), engine::Vec3(0.f, 0.f, 0.01f));
constexpr int kSize = 1024;

// A print is a key and the texels it covers, as x0, y0, x1, y1. The three boxes lie apart, so the
// expected box shows which casters were counted.
const Casters kStill = {{11, {10, 10, 20, 20}}, {12, {100, 100, 140, 130}}, {13, {500, 40, 520, 60}}};

// Swaps one entry for another and leaves the rest, working on a copy so that kStill stays the
// common starting point. The index must be below 3.
Casters With(std::size_t i, std::uint64_t key, Rect rect) {
    Casters c = kStill;
    c[i] = {key, rect};
    return c;
}

// The defaults describe an ordinary frame, so a row gives just its casters and what is unusual.
// Rows fill the fields by position, so their order here must not change.
struct Step {
    Casters casters;
    Mat4 fit = kFit;
    int size = kSize;
    bool drawn = true;    // the map was drawn after the comparison
    bool forget = false;  // the map's content became unknown before it
};

struct Case {
    const char* name;
    std::vector<Step> steps;  // the last one is checked
    bool whole;
    Rect rect;  // when not whole
};

// Two empty boxes count as equal whatever their corners are, so an expected {} matches any box
// that covers nothing.
bool Same(const Rect& a, const Rect& b) {
    if (a.Empty() && b.Empty()) return true;
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

TEST(ShadowChanges, RedrawsOnlyAroundCastersThatChanged) {
    // A changed caster adds its old and its new box. The one that moves from {100, 100, 140, 130}
    // to {120, 100, 160, 135} gives {100, 100, 160, 135}: the old texels must be cleared and the
    // new ones drawn.
    const Case cases[] = {
        {"the first frame", {{kStill}}, true, {}},
        {"nothing changed", {{kStill}, {kStill}}, false, {}},
        {"one caster moved: its old and new texels",
         {{kStill}, {With(1, 99, {120, 100, 160, 135})}},
         false,
         {100, 100, 160, 135}},
        {"one changed in place", {{kStill}, {With(0, 98, {10, 10, 20, 20})}}, false, {10, 10, 20, 20}},
        {"two moved far apart: one box around both",
         {{kStill}, {[] {
              // The first caster reaches from 10, 10 and the third down to 520, 65. Their boxes
              // are joined into one, so the untouched texels between them are redrawn as well.
              Casters c = With(0, 97, {12, 10, 22, 20});
              c[2] = {96, {500, 45, 520, 65}};
              return c;
          }()}},
         false,
         {10, 10, 520, 65}},
        {"two swapped places in the order",
         {{kStill}, {[] {
              // Casters are matched by their place in the list, so both swapped places count as
              // changed although the same two prints are still there. Their boxes join to {10, 10,
              // 140, 130}.
              Casters c = kStill;
              std::swap(c[0], c[1]);
              return c;
          }()}},
         false,
         {10, 10, 140, 130}},
        {"a caster came",
         {{kStill}, {[] {
              // A different number of casters means a whole redraw, however small the newcomer is.
              Casters c = kStill;
              c.push_back({14, {0, 0, 5, 5}});
              return c;
          }()}},
         true,
         {}},
        {"a caster went", {{kStill}, {Casters(kStill.begin(), kStill.end() - 1)}}, true, {}},
        {"the light's fit moved", {{kStill}, {kStill, kOtherFit}}, true, {}},
        {"the map's size changed", {{kStill}, {kStill, kFit, 512}}, true, {}},
        {"the map was forgotten", {{kStill}, {kStill, kFit, kSize, true, true}}, true, {}},
        {"a frame compared but not drawn leaves the record as it was",
         {{kStill},
          {With(1, 99, {120, 100, 160, 135}), kFit, kSize, false},
          {With(1, 95, {130, 100, 170, 135})}},
         false,
         {100, 100, 170, 135}},
        {"after a whole redraw the next frame compares with it",
         {{kStill},
          {With(1, 99, {120, 100, 160, 135}), kOtherFit},
          {With(1, 99, {120, 100, 160, 135}), kOtherFit}},
         false,
         {}},
        {"no casters, twice", {{{}}, {{}}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives through all the steps of a case, since what is tested is its memory of earlier
        // frames. A new one for each case starts without any.
        ShadowChanges changes;
        ShadowChanges::Redraw r;
        for (const Step& s : c.steps) {
            if (s.forget) changes.Forget();
            r = changes.Compare(s.casters, s.fit, s.size);
            // Compare alone must not change the record; Drawn makes the compared frame the new
            // one. In the row with an undrawn frame the last box therefore starts at 100, from
            // kStill, where a record of the skipped frame would have made it start at 120.
            if (s.drawn) changes.Drawn();
        }
        EXPECT_EQ(r.whole, c.whole);
        // With a whole redraw the box has no meaning to the test, so it is left unchecked.
        if (!c.whole) {
            EXPECT_TRUE(Same(r.rect, c.rect))
                << r.rect.x0 << "," << r.rect.y0 << " " << r.rect.x1 << "," << r.rect.y1;
        }
    }
}

}  // namespace
