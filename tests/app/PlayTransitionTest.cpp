// From the board to the run as the player sees it, on the real game scene
// stepped headless: the board stays drawn (and nothing of it stays solid),
// the fly-over moves the squad smoothly on screen, and the run view holds
// the squad wherever it may slide between its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SquadScreenDump.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshLook.h"
#include "engine/ui/UIButton.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFeature.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

using engine::Vec2;
using testing_support::GameFixture;

namespace {
// Frames watched after the click: the fly-over and the blend to the run
// shot are over well before.
constexpr int kWatchedFrames = 90;
// Most a unit may move on screen between two frames, as a share of the
// screen's height.
constexpr float kMostMovePerFrame = 0.03f;
// Least room between a unit and the frame's side in the run view, as a share
// of the width.
constexpr float kSideMargin = 0.04f;
// Least height of a unit on screen in the run view, as a share of the
// screen's height.
constexpr float kLeastUnitHeight = 0.06f;

struct Squad {
    const char* name;
    std::vector<int> tiers;  // saved squad, one unit a cell in cell order
};
const Squad kSquads[] = {
    {"a new player's squad", {}},
    {"a full board with every tier, the top tier on the outer columns", {6, 0, 6, 5, 1, 6, 4, 2, 6}},
};

void SaveSquad(GameFixture& f, const std::vector<int>& tiers) {
    if (tiers.empty()) return;
    game::keys::GameSaved.Write(f.store, -1);
    game::keys::CharactersCount.Write(f.store, static_cast<int>(tiers.size()));
    for (std::size_t i = 0; i < tiers.size(); ++i)
        game::keys::CharactersIndex.Write(f.store, static_cast<int>(i), tiers[i]);
}

void ClickPlay(GameFixture& f) {
    auto* play = f.Find<game::PlayLevelButtonFeature>();
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->playLevelBtn.Get()->Click());
}

bool Under(const engine::Object& o, const engine::Object& root) {
    for (const engine::Object* p = &o; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

TEST(PlayTransition, TheBoardStaysDrawnFromTheRunsStartAndNothingOfItStaysSolid) {
    GameFixture f;
    f.session->Start();
    f.session->Step(5);
    engine::Object* holder = f.Scene().FindObject("MergeBoard", true);
    engine::Object* looks = f.Scene().FindObject("MergeBoardLooks", true);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(looks, nullptr);
    auto* merge = holder->GetComponent<game::MergeFeature>();
    std::vector<engine::MeshLook*> drawn;
    for (engine::MeshLook* look : f.Scene().FindObjectsOfType<engine::MeshLook>())
        if (Under(look->GetObject(), *looks)) drawn.push_back(look);
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(merge->CellCount() + 1)) << "nine cells and the slab";
    for (int i = 0; i < merge->CellCount(); ++i)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), merge->Cell(i)->meshRnd.Get()), drawn.end())
            << "cell " << i << " colours a look the player sees";

    ClickPlay(f);
    for (int frame = 1; frame <= kWatchedFrames; ++frame) {
        f.session->Step();
        SCOPED_TRACE("frame " + std::to_string(frame) + " after the click");
        ASSERT_EQ(f.Find<game::LevelsFeature>()->state, game::EnumLevelState::Running);
        for (const engine::MeshLook* look : drawn) EXPECT_TRUE(look->IsEnabled()) << look->GetObject().Name();
        for (const engine::Collider* c : f.Scene().FindObjectsOfType<engine::Collider>())
            EXPECT_FALSE(Under(c->GetObject(), *holder) || Under(c->GetObject(), *looks))
                << c->GetObject().Name() << " is still solid on the course";
        if (HasFailure()) return;
    }
}

TEST(PlayTransition, TheSquadMovesSmoothlyOnScreenAndEndsWholeInTheRunView) {
    for (const Squad& s : kSquads) {
        SCOPED_TRACE(s.name);
        GameFixture f;
        SaveSquad(f, s.tiers);
        f.session->Start();
        f.session->Step(5);
        engine::Camera* camera = engine::Camera::Main(f.Scene());
        ASSERT_NE(camera, nullptr);
        const float width = static_cast<float>(camera->PixelWidth());
        const float height = static_cast<float>(camera->PixelHeight());
        std::vector<app::UnitOnScreen> last = app::SquadOnScreen(f.Scene(), *camera);
        ASSERT_FALSE(last.empty());
        ClickPlay(f);
        float worst = 0.f;
        int worstFrame = 0;
        for (int frame = 1; frame <= kWatchedFrames; ++frame) {
            f.session->Step();
            const std::vector<app::UnitOnScreen> now = app::SquadOnScreen(f.Scene(), *camera);
            ASSERT_EQ(now.size(), last.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                const float move = glm::length(now[i].point - last[i].point);
                if (move > worst) worst = move, worstFrame = frame;
            }
            last = now;
        }
        EXPECT_LE(worst, kMostMovePerFrame * height) << "the largest step, at frame " << worstFrame;
        // The course's road runs out of the bottom of the run shot (no void
        // behind the start; the grass beside it is looks only).
        auto* physics = f.Scene().GetSystem<engine::PhysicsWorld>();
        ASSERT_NE(physics, nullptr);
        for (const Vec2 corner : {Vec2(0.4f * width, 0.f), Vec2(0.6f * width, 0.f)}) {
            engine::RaycastHit hit;
            EXPECT_TRUE(physics->Raycast(camera->ScreenPointToRay(corner), hit, 200.f,
                                         engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::kGround)))
                << "no ground under the screen point (" << corner.x << ", " << corner.y << ")";
        }
        // At the end the run shot: every unit whole in the frame, clear of
        // its sides, also with the squad slid to either of its bounds (the
        // shot follows the squad along the course only).
        const Vec2 bounds = f.session->Assets().gameSettings.squadCenterBounds;
        for (const float slide : {0.f, bounds.x, bounds.y}) {
            SCOPED_TRACE("slid by " + std::to_string(slide));
            std::vector<engine::Object*> units;
            for (const auto& u : f.Find<game::CharactersFeature>()->characters)
                if (u) units.push_back(&u.Get()->GetObject());
            for (engine::Object* u : units) u->SetPosition(u->Position() + engine::Vec3(slide, 0.f, 0.f));
            const std::vector<app::UnitOnScreen> view = app::SquadOnScreen(f.Scene(), *camera);
            for (engine::Object* u : units) u->SetPosition(u->Position() - engine::Vec3(slide, 0.f, 0.f));
            for (std::size_t i = 0; i < view.size(); ++i) {
                SCOPED_TRACE("unit " + std::to_string(i));
                EXPECT_TRUE(view[i].inFront);
                EXPECT_GE(view[i].boxMin.x, kSideMargin * width);
                EXPECT_LE(view[i].boxMax.x, (1.f - kSideMargin) * width);
                EXPECT_GE(view[i].boxMin.y, 0.f);
                EXPECT_LE(view[i].boxMax.y, height);
                // Large enough to read: a unit stands at least this share of
                // the screen's height.
                EXPECT_GE(view[i].boxMax.y - view[i].boxMin.y, kLeastUnitHeight * height);
            }
        }
    }
}
