#pragma once
// The state dump (--dump-state, the script's `dump`): a JSON snapshot of what
// a tester needs to see, one section per subsystem. Each Dump* function adds
// its keys to the snapshot and skips them when its subsystem is not in the
// scene; the sections are written in the order DumpStateOf calls them.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

namespace app {

using Json = nlohmann::ordered_json;

Json DumpStateOf(engine::Scene& scene, engine::KeyValueStore& store);

void DumpFrame(engine::Scene& scene, Json& j);
void DumpFlow(engine::Scene& scene, Json& j);
void DumpSquad(engine::Scene& scene, Json& j);
void DumpBoard(engine::Scene& scene, Json& j);
void DumpEnemies(engine::Scene& scene, Json& j);
// After DumpSquad and DumpEnemies: adds to their entries (app/BattleDump.cpp).
void DumpBattle(engine::Scene& scene, Json& j);
void DumpLight(engine::Scene& scene, Json& j);
void DumpStore(engine::KeyValueStore& store, Json& j);
void DumpIntegration(engine::Scene& scene, Json& j);
// The ads controller and the services layer (AdsDump.cpp); after
// DumpIntegration, whose "registration" section it completes.
void DumpAds(engine::Scene& scene, Json& j);

// The run (RunDump.cpp): run.isRunningActivate, run.squadParent and
// run.squadTarget (world points), run.units (per roster unit: position,
// "IsRunning", kinematic); bonuses: the pickups left on the course.
void DumpRun(engine::Scene& scene, Json& j);
// The wallet, the shop's buttons, the full-board notice, the open panel and
// the level text's visibility (ShopDump.cpp).
void DumpShop(engine::Scene& scene, Json& j);
// Per roster unit, where it stands on screen (app/SquadScreenDump.h).
void DumpSquadScreen(engine::Scene& scene, Json& j);
void DumpAudio(engine::Scene& scene, Json& j);

// The tutorial and the moving props (TutorialDump.cpp): tutorial.panel
// (the overlay shown), tutorial.hint ("merge", "running" or null),
// tutorial.finger (screen pixels), tutorial.mergeTutorialComplete,
// tutorial.mergeStroke (the newest unit and the one before on screen, or
// null); marker (the drag marker's local position, isPressed, deltaX);
// props (per barrel: name, position, isRolling).
void DumpTutorialAndProps(engine::Scene& scene, Json& j);

// The version, the comfort and display settings (`comfort`) and the
// options page's visibility (ComfortDump.cpp).
void DumpComfort(engine::Scene& scene, Json& j);
// The current level's traps (name, world and screen point, active, animator
// on) and the bodies lying limp (TrapDump.cpp).
void DumpTraps(engine::Scene& scene, Json& j);

// Writes j to path (indented, newline at the end); false when the file could
// not be written whole.
bool WriteJsonFile(const std::string& path, const Json& j);

}  // namespace app
