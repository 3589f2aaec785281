// Headless CPU cost at the fixed 1/60 s step.
//
// BM_HeadlessFight: the fight alone, as the player gets there: PLAY in the lobby, then the run held until the
// squad reaches the battle place. From the fight's first frame on, the frames are stepped while the fight
// lasts (or MP_FIGHT_FRAMES of them, default 3600); the first fight frame is left out, as the headless
// figures of the whole program leave out the start (CPU of n + 1 frames less CPU of 1).
//
// Counters: fight_frames (frames measured), fight_cpu_ms (CPU time of every
// thread over them) and sim_per_cpu (simulated seconds per CPU second).
// scripts/bench.sh runs it under callgrind with MP_FIGHT_FRAMES=0 and a
// count, for the instructions per fight frame.
//
// BM_BareHeadless: the floor of the headless figures, an empty scene with
// the engine's systems as the game session adds them, stepped
// MP_BARE_FRAMES times (default 3600) after a first step; the same counters
// as bare_frames, bare_cpu_ms and sim_per_cpu.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "content/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/LocalClock.h"
#include "engine/store/MemoryStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIPointer.h"
#include "game/flow/LevelsFeature.h"

namespace {

constexpr int kFightSearchFrames = 4000;
constexpr int kDefaultFrames = 3600;
// PLAY, then the run's hold (the Up key) until the fight.
constexpr const char* kPlayAndHold = "wait 5\nclick PlayButton\nwait 51\nkey-down up\n";

int FramesFromEnv(const char* name, int otherwise) {
    const char* wanted = std::getenv(name);
    return wanted ? std::atoi(wanted) : otherwise;
}

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

// The level state, read each frame from the feature found once (a search
// of the scene every frame would be the harness's cost, not the game's).
class FightWatch {
public:
    explicit FightWatch(engine::Scene& scene) : scene_(scene) {}
    bool InFight() {
        if (!levels_) levels_ = scene_.FindObjectOfType<game::LevelsFeature>();
        const game::LevelsFeature* levels = levels_.Get();
        return levels && levels->state == game::EnumLevelState::Fight;
    }

private:
    engine::Scene& scene_;
    engine::Weak<game::LevelsFeature> levels_;
};

void BM_HeadlessFight(benchmark::State& state) {
    const int most = FramesFromEnv("MP_FIGHT_FRAMES", kDefaultFrames);
    std::string error;
    auto script = app::InputScript::Parse(kPlayAndHold, "bench", &error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::MemoryStore store;
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    session.Start();
    const app::InputScript::Hooks hooks;
    auto frame = [&] {
        script->BeforeFrame(session, hooks);
        session.Step();
    };
    FightWatch watch(session.GetScene());
    for (int f = 0; f < kFightSearchFrames && !watch.InFight(); ++f) frame();
    if (!watch.InFight()) {
        state.SkipWithError("the fight did not start");
        return;
    }
    frame();  // the fight's first frame
    int frames = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = CpuMs();
        for (; frames < most && watch.InFight(); ++frames) frame();
        cpu = CpuMs() - cpu0;
    }
    state.counters["fight_frames"] = frames;
    state.counters["fight_cpu_ms"] = cpu;
    state.counters["sim_per_cpu"] = cpu > 0.0 ? (frames / 60.0) / (cpu / 1e3) : 0.0;
}

void BM_BareHeadless(benchmark::State& state) {
    const int frames = FramesFromEnv("MP_BARE_FRAMES", kDefaultFrames);
    engine::MemoryStore store;
    engine::Scene scene;
    scene.SetStore(store);
    scene.AddSystem<engine::Input>();
    scene.AddSystem<engine::UIPointer>();
    scene.AddSystem<engine::TweenEngine>();
    scene.AddSystem<engine::PhysicsWorld>();
    scene.AddSystem<engine::Haptics>();
    scene.AddSystem<engine::HttpClient>();
    scene.AddSystem<engine::LocalClock>();
    scene.AddSystem<engine::AudioSystem>(engine::AudioConfig{});
    constexpr float kStep = 1.f / 60.f;
    scene.Step(kStep);
    double cpu = 0.0;
    for (auto _ : state) {
        const double cpu0 = CpuMs();
        for (int f = 0; f < frames; ++f) scene.Step(kStep);
        cpu = CpuMs() - cpu0;
    }
    state.counters["bare_frames"] = frames;
    state.counters["bare_cpu_ms"] = cpu;
    state.counters["sim_per_cpu"] = cpu > 0.0 ? (frames / 60.0) / (cpu / 1e3) : 0.0;
}

}  // namespace

BENCHMARK(BM_HeadlessFight)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHeadless)->Iterations(1)->Unit(benchmark::kMillisecond);
