// CPU cost of a headless game frame (no window, no renderer: the simulation
// alone, as `merge-patrol --headless` runs it) against the bare floor of an
// empty scene's step, both at the fixed 1/60 s.
//
//   lobby  the game scene with a saved squad of seven (one of each tier);
//   fight  the last level's fight of 24 units (FightSetup.h), sampled once
//          the first bodies are down, so ragdolls and shots are in it;
//   bare   Scene::Step of a scene with nothing in it.
//
// Printed: the CPU time of each frame (the process's, microseconds), the
// ratio to the bare floor and the simulated seconds per CPU second. The aim
// is 1000 simulated seconds a CPU second (16.7 us a frame) for the lobby.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "FightSetup.h"
#include "app/GameSession.h"
#include "content/AssetLoader.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/EnemyFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"

namespace headless_bench {

constexpr int kWarmUpFrames = 60;
constexpr int kSampledFrames = 1200;
constexpr int kLobbySquad = 7;
constexpr double kFrameSeconds = 1.0 / 60.0;

double CpuUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// CPU microseconds per frame over the sampled frames, after a warm-up.
double PerFrameUs(const std::function<void()>& frame, int frames = kSampledFrames) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    const double start = CpuUs();
    for (int i = 0; i < frames; ++i) frame();
    return (CpuUs() - start) / frames;
}

double LobbyUs() {
    engine::MemoryStore store;
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, kLobbySquad);
    for (int i = 0; i < kLobbySquad; ++i) game::keys::CharactersIndex.Write(store, i, i);
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    session.Start();
    session.Step(5);
    return PerFrameUs([&] { session.Step(); });
}

// Negative when the fight did not start.
double FightUs() {
    engine::MemoryStore store;
    fight_bench::WriteFightSave(store);
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    session.Start();
    session.Step(5);
    if (!fight_bench::WalkIntoTheFight(session)) return -1.0;
    engine::Scene& scene = session.GetScene();
    auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    auto* enemies = scene.FindObjectOfType<game::EnemyFeature>();
    const std::size_t units = squad->characters.size(), foes = enemies->enemies->size();
    auto down = [&] { return units - squad->characters.size() + foes - enemies->enemies->size(); };
    for (int f = 0; f < 60 * 20 && down() < 2; ++f) session.Step();
    // The fight is over in seconds: fewer frames, no warm-up beyond the above.
    return PerFrameUs([&] { session.Step(); }, kSampledFrames / 4);
}

double BareUs() {
    engine::Scene scene;
    return PerFrameUs([&] { scene.Step(static_cast<float>(kFrameSeconds)); }, kSampledFrames * 50);
}

void BM_HeadlessFrame(benchmark::State& state) {
    double lobby = 0.0, fight = 0.0, bare = 0.0;
    for (auto _ : state) {
        bare = BareUs();
        lobby = LobbyUs();
        fight = FightUs();
    }
    if (fight < 0.0) {
        state.SkipWithError("the fight did not start");
        return;
    }
    auto rate = [](double us) { return us > 0.0 ? kFrameSeconds * 1e6 / us : 0.0; };
    state.counters["lobby_us"] = lobby;
    state.counters["fight_us"] = fight;
    state.counters["bare_us"] = bare;
    state.counters["lobby_ratio"] = bare > 0.0 ? lobby / bare : 0.0;
    state.counters["fight_ratio"] = bare > 0.0 ? fight / bare : 0.0;
    std::printf("\nheadless CPU per frame: lobby %.1f us, fight %.1f us, bare scene step %.3f us\n", lobby,
                fight, bare);
    std::printf("lobby / bare %.0f, fight / bare %.0f\n", bare > 0.0 ? lobby / bare : 0.0,
                bare > 0.0 ? fight / bare : 0.0);
    std::printf("simulated seconds per CPU second: lobby %.0f, fight %.0f (aim: 1000)\n\n", rate(lobby),
                rate(fight));
}

BENCHMARK(BM_HeadlessFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace headless_bench
