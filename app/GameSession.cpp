#include "app/GameSession.h"

#include "app/DragCellRun.h"
#include "content/GameSceneBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshLook.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/board/MergeFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/DirectionLightFeature.h"
#include "game/squad/CharactersFeature.h"

namespace app {

GameSession::GameSession(content::GameAssetsRef assets, engine::KeyValueStore& store, SessionConfig config)
    : assets_(std::move(assets)), store_(store), config_(config) {
    scene_.SetStore(store_);
    scene_.SetPlatform(config_.platform);
    scene_.GetRandom().Seed(config_.seed);
    // Input first: its state is fixed before anything of the frame reads it.
    scene_.AddSystem<engine::Input>();
    // Widgets take their taps right after the input is sampled.
    scene_.AddSystem<engine::UIPointer>();
    scene_.AddSystem<engine::TweenEngine>();
    scene_.AddSystem<engine::PhysicsWorld>();
    scene_.AddSystem<engine::Haptics>(config_.rumble);
    const content::GameAssetsRef captured = assets_;
    const content::SceneOptions options{config_.debugTools};
    scene_.SetBuildList(
        {[captured, options](engine::Scene& s) { content::BuildGameScene(s, *captured, options); }});
}

GameSession::~GameSession() {
    scene_.Clear();
}

void GameSession::Start() {
    scene_.LoadInitialScene(0);
}

void GameSession::Step() {
    Step(config_.fixedStep);
}

void GameSession::Step(float dt) {
    scene_.Step(dt);
    const double now = scene_.GetTime().time + 1e-6;
    if (config_.winAfter && !winDone_ && now >= *config_.winAfter) {
        winDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->WinLevel();
    }
    if (config_.loseAfter && !loseDone_ && now >= *config_.loseAfter) {
        loseDone_ = true;
        if (auto* manager = scene_.FindObjectOfType<game::LevelsManagerLogic>()) manager->LoseLevel();
    }
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    scene_.NotifyApplicationQuit();
}

nlohmann::ordered_json GameSession::DumpState() {
    nlohmann::ordered_json j;
    j["frame"] = scene_.GetTime().frameCount;
    j["time"] = scene_.GetTime().time;
    if (auto* levels = scene_.FindObjectOfType<game::LevelsFeature>()) {
        j["levelState"] = std::string(game::ToString(levels->state));
        j["levelStateValue"] = static_cast<int>(levels->state);
        j["templateIndex"] = levels->completeLevelsCount;
        j["templateCount"] = levels->levelsPrefabs.size();
        j["savedSquad"] = *levels->savedCharactersIndex;
    }
    if (auto* levels = scene_.FindObjectOfType<game::LevelsFeature>())
        if (auto* text = levels->levelTxt.Get()) j["levelText"] = text->text;
    if (auto* characters = scene_.FindObjectOfType<game::CharactersFeature>()) {
        j["weaponForce"] = characters->charactersWeaponForce;
        // Tiers are shown as the game names them (Tier_1 ... Tier_7).
        nlohmann::ordered_json roster = nlohmann::ordered_json::array();
        for (const auto& unit : characters->characters) {
            if (!unit) {
                roster.push_back(nullptr);
                continue;
            }
            roster.push_back({{"tier", static_cast<int>(unit->characterType) + 1}, {"health", unit->health}});
        }
        j["roster"] = roster;
    }
    if (auto* merge = scene_.FindObjectOfType<game::MergeFeature>()) {
        // Per cell, in cell order: the tier of its unit (1..7, null when
        // free); its look by index into its three colours (0 normal, 1 under
        // the carried unit, 2 a merge partner); and, with a camera, where the
        // cell and its unit are on screen (pixels, origin bottom left) for
        // scripts that press and move by hand.
        nlohmann::ordered_json board = nlohmann::ordered_json::array(), looks = board, cellScreen = board,
                               unitScreen = board;
        nlohmann::ordered_json current = nullptr;
        engine::Camera* camera = engine::Camera::Main(scene_);
        auto onScreen = [camera](const engine::Vec3& world) -> nlohmann::ordered_json {
            const engine::Vec3 p = camera->WorldToScreenPoint(world);
            return {p.x, p.y};
        };
        for (int i = 0; i < merge->CellCount(); ++i) {
            const game::FieldCellRefs* cell = merge->Cell(i);
            const game::CharacterRefs* unit = cell ? cell->currentCharacter.Get() : nullptr;
            const engine::MeshLook* mesh = cell ? cell->meshRnd.Get() : nullptr;
            int look = -1;
            if (mesh)
                for (std::size_t k = 0; k < cell->materials.size(); ++k)
                    if (cell->materials[k] == mesh->colour) look = static_cast<int>(k);
            board.push_back(unit ? nlohmann::ordered_json(static_cast<int>(unit->characterType) + 1)
                                 : nullptr);
            looks.push_back(look);
            if (cell && cell == merge->currentCell.Get()) current = i;
            if (camera) {
                cellScreen.push_back(cell ? onScreen(cell->GetObject().Position()) : nullptr);
                unitScreen.push_back(unit ? onScreen(DragCellRun::PressPoint(unit->GetObject())) : nullptr);
            }
        }
        j["board"] = board;
        j["cellLooks"] = looks;
        j["currentCell"] = current;
        if (camera) {
            j["cellScreen"] = cellScreen;
            j["unitScreen"] = unitScreen;
        }
    }
    if (auto* enemies = scene_.FindObjectOfType<game::EnemyFeature>()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& enemy : *enemies->enemies) {
            if (!enemy) {
                list.push_back(nullptr);
                continue;
            }
            list.push_back({{"name", enemy->GetObject().Name()},
                            {"type", std::string(game::ToString(enemy->enemyType))},
                            {"health", enemy->health}});
        }
        j["enemies"] = list;
    }
    if (auto* sun = scene_.FindObjectOfType<game::DirectionLightFeature>())
        if (engine::Object* light = sun->directionLightTransform.Get()) {
            const engine::Vec3 e = light->Euler();
            j["sunEuler"] = {e.x, e.y, e.z};
        }
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (const auto& e : store_.List()) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            stored[e.key] = *i;
        else
            stored[e.key] = std::get<std::string>(e.value);
    }
    j["store"] = stored;
    return j;
}

}  // namespace app
