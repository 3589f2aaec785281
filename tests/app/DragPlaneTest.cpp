// The drag plane lies under the whole board view: on the real game scene, a
// unit carried toward any edge or corner of the screen keeps following the
// finger (up to the board's bounds) instead of stopping where the pointer
// leaves the plane, in a portrait and in a landscape window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DragCellRun.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Ray.h"
#include "game/board/BoundsLimit.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"
#include "support/GameFixture.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;

namespace {
constexpr int kSlideFrames = 8;

// Where the pointer's ray meets the level of the cells' tops.
Vec3 OnBoardLevel(const engine::Camera& camera, const Vec2& screen, float height) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    const float t = (height - ray.origin.y) / ray.direction.y;
    return ray.origin + ray.direction * t;
}
}  // namespace

TEST(DragPlane, ACarriedUnitFollowsThePointerToEveryEdgeOfTheScreen) {
    struct Window {
        const char* name;
        int width, height;
    };
    const Window windows[] = {{"portrait", 540, 960}, {"landscape", 1280, 720}};
    // Share of the width and height from the bottom left; just inside the edges.
    const Vec2 edges[] = {{0.01f, 0.5f},  {0.99f, 0.5f},  {0.5f, 0.99f},  {0.5f, 0.01f},
                          {0.01f, 0.99f}, {0.99f, 0.99f}, {0.01f, 0.01f}, {0.99f, 0.01f}};
    for (const Window& w : windows) {
        for (const Vec2& edge : edges) {
            SCOPED_TRACE(std::string(w.name) + " toward (" + std::to_string(edge.x) + ", " +
                         std::to_string(edge.y) + ")");
            GameFixture f;
            f.session->Start();
            engine::Camera* camera = engine::Camera::Main(f.Scene());
            ASSERT_NE(camera, nullptr);
            camera->SetPixelSize(w.width, w.height);
            f.session->Step(3);
            auto* input = f.Scene().GetSystem<engine::Input>();
            auto* merge = f.Find<game::MergeFeature>();
            game::CharacterRefs* unit = merge->Cell(1)->currentCharacter.Get();
            ASSERT_NE(unit, nullptr);
            const Vec3 p = camera->WorldToScreenPoint(app::DragCellRun::PressPoint(unit->GetObject()));
            const Vec2 from(p.x, p.y);
            const Vec2 to = edge * Vec2(static_cast<float>(w.width), static_cast<float>(w.height));
            const float level = merge->Cell(1)->GetObject().Position().y;
            const float unitY = unit->GetObject().Position().y;
            input->FeedPointerDown(from);
            f.session->Step();
            for (int n = 1; n <= kSlideFrames; ++n) {
                const Vec2 at = from + (to - from) * (static_cast<float>(n) / kSlideFrames);
                input->FeedPointerMove(at);
                f.session->Step();
                const Vec3 hit = OnBoardLevel(*camera, at, level);
                const Vec3 want(game::LimitToBounds(hit.x, merge->fieldSettings.verticalBounds), unitY,
                                game::LimitToBounds(hit.z, merge->fieldSettings.horizontalBounds) + 1.f);
                const Vec3 got = unit->GetObject().Position();
                EXPECT_NEAR(got.x, want.x, 1e-2f) << "frame " << n;
                EXPECT_NEAR(got.z, want.z, 1e-2f) << "frame " << n;
            }
            input->FeedPointerUp(to);
            f.session->Step();
        }
    }
}
