// Tiers told apart without their numbers or colours: next to the tier
// below, a tier's body carries a part of its own large enough to change
// its outline (a patch of at least 10 x 10 cm seen from the front), with
// colours ignored and the tier's growth taken out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ContentScene.h"
#include "engine/render/MeshLook.h"

namespace content_test {

namespace {
// Least front area of a part that changes the outline, square metres at a
// unit's base size.
constexpr float kVisibleArea = 0.01f;

struct Part {
    int shape;
    Vec3 size;  // at the base size
    bool operator==(const Part& o) const {
        return shape == o.shape && glm::all(glm::lessThan(glm::abs(size - o.size), Vec3(1e-3f)));
    }
};

// Every look on the body, without colour, divided by the body's growth
// (the first look's scale against the root's, the same for every part).
std::vector<Part> PartsOf(Object& root) {
    std::vector<Part> parts;
    root.Walk(true, [&](Object& o) {
        if (const auto* look = o.GetComponent<engine::MeshLook>())
            parts.push_back({static_cast<int>(look->shape), look->size * o.LossyScale()});
        return true;
    });
    return parts;
}

float Growth(const std::vector<Part>& parts, const std::vector<Part>& base) {
    // The pelvis is the first look of every body and never changes but in size.
    return parts.front().size.x / base.front().size.x;
}
}  // namespace

TEST_F(ContentScene, ATierCarriesAPartThatChangesItsOutlineAgainstTheTierBelow) {
    struct Case {
        int lower, upper;  // tier values (0 is Tier_1)
    };
    // The tiers that share a headgear, where colour would be the only cue.
    const Case cases[] = {{0, 1}, {1, 2}};
    const auto& tiers = Assets().charactersBodiesSettings.bodiesLevels;
    for (const Case& c : cases) {
        SCOPED_TRACE("Tier_" + std::to_string(c.upper + 1) + " against Tier_" + std::to_string(c.lower + 1));
        const std::vector<Part> lower = PartsOf(scene.Instantiate(tiers[static_cast<std::size_t>(c.lower)]));
        const std::vector<Part> upper = PartsOf(scene.Instantiate(tiers[static_cast<std::size_t>(c.upper)]));
        ASSERT_FALSE(lower.empty());
        ASSERT_FALSE(upper.empty());
        const float growth = Growth(upper, lower);
        // Parts matched one for one: a second shoulder board is a part of its own.
        std::vector<Part> unmatched = lower;
        float largestNew = 0.f;
        for (Part p : upper) {
            p.size /= growth;
            if (auto it = std::find(unmatched.begin(), unmatched.end(), p); it != unmatched.end())
                unmatched.erase(it);
            else
                largestNew = std::max(largestNew, p.size.x * p.size.y);
        }
        EXPECT_GE(largestNew, kVisibleArea) << "the largest part of its own, front area in square metres";
    }
}

}  // namespace content_test
