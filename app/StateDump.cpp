/*
 * Builds one JSON snapshot of a scene and its key-value store, and writes a snapshot to disk.
 * DumpStateOf passes a single Json object through the section functions, and each adds its own
 * top-level keys. The object keeps insertion order, so the call order is also the order in the
 * output, and sections that extend earlier entries depend on it. A section here whose feature is
 * not found returns early and leaves its keys out, while a lost entry inside a list is written as
 * null.
 */
#include "app/StateDump.h"

#include <fstream>

#include "app/DragCellRun.h"
#include "app/SquadScreenDump.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLook.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/board/MergeFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/DirectionLightFeature.h"
#include "game/squad/CharactersFeature.h"

namespace app {

Json DumpStateOf(engine::Scene& scene, engine::KeyValueStore& store) {
    Json j;
    DumpFrame(scene, j);
    DumpFlow(scene, j);
    DumpSquad(scene, j);
    DumpBoard(scene, j);
    DumpSquadScreen(scene, j);
    DumpEnemies(scene, j);
    DumpBattle(scene, j);
    DumpLight(scene, j);
    DumpRun(scene, j);
    DumpShop(scene, j);
    DumpTutorialAndProps(scene, j);
    DumpTraps(scene, j);
    DumpStore(store, j);
    DumpIntegration(scene, j);
    DumpAudio(scene, j);
    DumpAds(scene, j);
    DumpComfort(scene, j);
    return j;
}

void DumpFrame(engine::Scene& scene, Json& j) {
    j["frame"] = scene.GetTime().frameCount;
    j["time"] = scene.GetTime().time;
}

void DumpFlow(engine::Scene& scene, Json& j) {
    auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    if (!levels) return;
    j["levelState"] = std::string(game::ToString(levels->state));
    j["levelStateValue"] = static_cast<int>(levels->state);
    j["templateIndex"] = levels->completeLevelsCount;
    j["templateCount"] = levels->levelsPrefabs.size();
    j["savedSquad"] = *levels->savedCharactersIndex;
    if (auto* text = levels->levelTxt.Get()) j["levelText"] = text->text;
}

void DumpSquad(engine::Scene& scene, Json& j) {
    auto* characters = scene.FindObjectOfType<game::CharactersFeature>();
    if (!characters) return;
    j["weaponForce"] = characters->charactersWeaponForce;
    // Tiers are shown as the game names them (Tier_1 ... Tier_7).
    Json roster = Json::array();
    // A destroyed unit still takes a slot, so roster[i] stays the entry of characters[i].
    for (const auto& unit : characters->characters) {
        if (!unit) {
            roster.push_back(nullptr);
            continue;
        }
        // The enum counts from 0 and the tiers from 1: a stored value of 2 is shown as tier 3.
        roster.push_back({{"tier", static_cast<int>(unit->characterType) + 1}, {"health", unit->health}});
    }
    j["roster"] = roster;
}

void DumpBoard(engine::Scene& scene, Json& j) {
    auto* merge = BoardFeature(scene);
    if (!merge) return;
    // Per cell, in cell order: the tier of its unit (1..7, null when free);
    // its look by index into its three colours (0 normal, 1 under the
    // carried unit, 2 a merge partner); and, with a camera, where the cell
    // and its unit are on screen (pixels, origin bottom left) for scripts
    // that press and move by hand.
    Json board = Json::array(), looks = board, cellScreen = board, unitScreen = board;
    Json current = nullptr;
    engine::Camera* camera = engine::Camera::Main(scene);
    // Uses camera unchecked, so it may be called only under the camera tests in the loop below.
    auto onScreen = [camera](const engine::Vec3& world) -> Json {
        const engine::Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    };
    // Each pass adds one entry to every list it fills, null or -1 where something is missing, so
    // one index means the same cell in all of them.
    for (int i = 0; i < merge->CellCount(); ++i) {
        const game::FieldCellRefs* cell = merge->Cell(i);
        const game::CharacterRefs* unit = cell ? cell->currentCharacter.Get() : nullptr;
        const engine::MeshLook* mesh = cell ? cell->meshRnd.Get() : nullptr;
        // Stays -1 when the cell has no mesh or its colour equals none of the materials. The
        // search does not stop at a match, so if materials 0 and 2 were equal, the look would be
        // 2.
        int look = -1;
        if (mesh)
            for (std::size_t k = 0; k < cell->materials.size(); ++k)
                if (cell->materials[k] == mesh->colour) look = static_cast<int>(k);
        board.push_back(unit ? Json(static_cast<int>(unit->characterType) + 1) : nullptr);
        looks.push_back(look);
        // The test for a null cell matters: with no current cell, a missing cell would otherwise
        // compare equal to it and be reported as current.
        if (cell && cell == merge->currentCell.Get()) current = i;
        if (camera) {
            cellScreen.push_back(cell ? onScreen(cell->GetObject().Position()) : nullptr);
            unitScreen.push_back(unit ? onScreen(DragCellRun::PressPoint(unit->GetObject())) : nullptr);
        }
    }
    j["board"] = board;
    j["cellLooks"] = looks;
    j["currentCell"] = current;
    // Without a camera both keys are left out, rather than written as empty lists that would
    // suggest a board with no cells.
    if (camera) {
        j["cellScreen"] = cellScreen;
        j["unitScreen"] = unitScreen;
    }
}

void DumpEnemies(engine::Scene& scene, Json& j) {
    auto* enemies = scene.FindObjectOfType<game::EnemyFeature>();
    if (!enemies) return;
    Json list = Json::array();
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

void DumpLight(engine::Scene& scene, Json& j) {
    auto* sun = scene.FindObjectOfType<game::DirectionLightFeature>();
    engine::Object* light = sun ? sun->directionLightTransform.Get() : nullptr;
    if (!light) return;
    const engine::Vec3 e = light->Euler();
    j["sunEuler"] = {e.x, e.y, e.z};
}

void DumpStore(engine::KeyValueStore& store, Json& j) {
    // Starts as an object so that an empty store is written as {} and not as null.
    Json stored = Json::object();
    for (const auto& e : store.List()) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            stored[e.key] = *i;
        else
            stored[e.key] = std::get<std::string>(e.value);
    }
    j["store"] = stored;
    // Transactions committed to the file since the store opened (a frame's saves are one).
    j["storeTransactions"] = store.Transactions();
}

bool WriteJsonFile(const std::string& path, const Json& j) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << j.dump(2) << "\n";
    // Flushed before the state is read: a write that fails while the buffer is emptied would
    // otherwise show only when the stream closes, after the result was returned.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace app
