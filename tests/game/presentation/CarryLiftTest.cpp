// The carried unit as the player sees it, on the real game scene with a
// full board of every tier: raised for the eye only and settled after the
// drop, and the tier numbers laid out so that none covers another, the
// carried one on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/DrawLift.h"
#include "engine/render/TextLook.h"
#include "engine/render/WorldLabelLayout.h"
#include "engine/render/WorldLabels.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/CarryLift.h"
#include "game/squad/CharacterRefs.h"
#include "support/GameFixture.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;

namespace {
constexpr float kStep = 1.f / 60.f;
// The number font's proportions (DejaVu Sans Bold): a digit's advance and
// its outline as shares of the cap height.
constexpr float kDigitWidth = 0.955f;
constexpr float kOutline = 2.f * 0.07f / 0.729f;

// Every tier on one board, the top tiers in front.
const std::vector<int> kFullBoard = {0, 1, 2, 3, 4, 5, 6, 0, 1};

struct FullBoard {
    FullBoard() {
        game::keys::GameSaved.Write(f.store, -1);
        game::keys::CharactersCount.Write(f.store, static_cast<int>(kFullBoard.size()));
        for (std::size_t i = 0; i < kFullBoard.size(); ++i)
            game::keys::CharactersIndex.Write(f.store, static_cast<int>(i), kFullBoard[i]);
        f.session->Start();
        f.session->Step(5);
        merge = f.Find<game::MergeFeature>();
    }
    game::CharacterRefs& Unit(int cell) { return *merge->Cell(cell)->currentCharacter.Get(); }
    Vec3 CellPos(int cell) { return merge->Cell(cell)->GetObject().Position(); }

    GameFixture f;
    game::MergeFeature* merge = nullptr;
};

// The labels as the renderer lays them out, with boxes from the font's
// proportions.
struct Laid {
    std::vector<engine::ShownLabel> shown;
    std::vector<engine::WorldLabel> labels;
    engine::WorldLabelLayout layout;
};
Laid LayOut(engine::Scene& scene) {
    Laid l;
    l.shown = engine::CollectWorldLabels(scene, *engine::Camera::Main(scene));
    for (const engine::ShownLabel& s : l.shown) {
        const float w = kDigitWidth * static_cast<float>(s.look->text.size()) + kOutline;
        l.labels.push_back(
            {{s.screen.x, s.screen.y}, Vec2(w, 1.f + kOutline) * s.capPixels, s.screen.z, s.look->drawOrder});
    }
    l.layout = engine::WorldLabelLayout::Place(l.labels);
    return l;
}
}  // namespace

TEST(CarryLift, AHeldUnitIsDrawnRaisedWithoutMovingAndSettlesEasedAfterTheDrop) {
    FullBoard b;
    game::CharacterRefs& unit = b.Unit(7);
    auto* lift = unit.GetObject().GetComponent<engine::DrawLift>();
    auto* carry = unit.GetObject().GetComponent<game::CarryLift>();
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(carry, nullptr);
    ASSERT_GT(carry->Height(), 0.f);
    EXPECT_EQ(lift->offset, Vec3(0.f)) << "standing on the board";

    // Held as the drag does it: the logic's flag, the carried position.
    const Vec3 held = b.CellPos(4) + Vec3(0.2f, 0.f, 0.3f);
    unit.isLifted = true;
    const int riseFrames = static_cast<int>(std::ceil(carry->riseTime / kStep));
    for (int n = 0; n < riseFrames; ++n) {
        unit.GetObject().SetPosition(held);
        b.f.session->Step();
    }
    EXPECT_FLOAT_EQ(lift->offset.y, carry->Height()) << "fully raised in " << riseFrames << " frames";
    EXPECT_EQ(unit.GetObject().Position(), held) << "the logic's transform is not touched";

    unit.isLifted = false;
    const int settleFrames = static_cast<int>(std::ceil(carry->settleTime / kStep));
    float last = lift->offset.y;
    for (int n = 1; n <= settleFrames; ++n) {
        b.f.session->Step();
        SCOPED_TRACE("frame " + std::to_string(n) + " after the drop");
        EXPECT_LE(lift->offset.y, last) << "settles down without a bounce";
        EXPECT_GE(lift->offset.y, 0.f);
        if (n == 1) {
            EXPECT_GT(lift->offset.y, 0.5f * carry->Height()) << "eased, not dropped";
        }
        last = lift->offset.y;
    }
    EXPECT_FLOAT_EQ(lift->offset.y, 0.f);

    // A flag left set when the board goes off for the run lifts nothing.
    unit.isLifted = true;
    b.merge->GetObject().SetActive(false);
    b.f.session->Step(riseFrames);
    EXPECT_FLOAT_EQ(lift->offset.y, 0.f);
}

TEST(CarryLift, TierNumbersOfAFullBoardNeverOverlapAndTheCarriedOneIsOnTop) {
    struct Case {
        const char* name;
        int carriedCell;  // -1: nothing carried
        Vec3 over;        // where it is held, from cell 4
    };
    const Case cases[] = {
        {"at rest", -1, Vec3(0.f)},
        {"the front middle unit held over the centre", 7, Vec3(0.f, 0.f, 0.2f)},
        {"the top tier held between two back units", 6, Vec3(-0.8f, 0.f, -1.6f)},
        {"a back unit held over the front row", 1, Vec3(0.3f, 0.f, 1.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullBoard b;
        const engine::TextLook* carriedLabel = nullptr;
        if (c.carriedCell >= 0) {
            game::CharacterRefs& unit = b.Unit(c.carriedCell);
            unit.isLifted = true;
            unit.GetObject().SetPosition(b.CellPos(4) + c.over);
            b.f.session->Step(10);
            carriedLabel = unit.GetObject().GetComponentInChildren<engine::TextLook>();
            ASSERT_NE(carriedLabel, nullptr);
        }
        const Laid l = LayOut(b.f.Scene());
        const auto numbers = std::count_if(l.shown.begin(), l.shown.end(), [](const engine::ShownLabel& s) {
            return s.look->GetObject().GetComponentInParent<game::CharacterRefs>() != nullptr;
        });
        ASSERT_EQ(numbers, static_cast<long>(kFullBoard.size()))
            << "one number per unit (and the gates' counts)";
        for (std::size_t i = 0; i < l.labels.size(); ++i)
            for (std::size_t j = i + 1; j < l.labels.size(); ++j) {
                Vec2 alo, ahi, blo, bhi;
                engine::WorldLabelLayout::Box(l.labels[i], l.layout.placed[i], alo, ahi);
                engine::WorldLabelLayout::Box(l.labels[j], l.layout.placed[j], blo, bhi);
                const bool overlap = alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
                EXPECT_FALSE(overlap) << l.shown[i].look->text << " and " << l.shown[j].look->text;
            }
        if (carriedLabel) {
            EXPECT_EQ(l.shown[l.layout.order.back()].look, carriedLabel) << "drawn last";
        }
    }
}
