// Frame cost of a full fight against the cost of an empty frame, at the
// phone's 540x960 in a hidden window (in CI: Mesa's llvmpipe).
//
// The fight is the last level's: 24 units (tiers 2 to 7 in turn, so every
// kind of gun fires and trails fly) brought just short of the battle trigger
// and walked in, against the level's enemies. Sampling starts once the first
// bodies are down, so the frames carry shots, trails, hit sparks, health
// bars and ragdolls. Printed: the median fight frame, the median bare
// clear-and-swap, their ratio and the CPU time per frame; the aim is a
// fight frame within 16.7 ms on llvmpipe.
// MP_FIGHT_SCREENSHOT=file.png keeps a picture of the last measured frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FightSetup.h"
#include "app/GameSession.h"
#include "content/AssetLoader.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/EnemyFeature.h"
#include "game/course/BonusRefs.h"
#include "game/course/TrapLogic.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"

namespace fight_bench {

constexpr int kSquadSize = 24;
constexpr int kLastLevel = 9;
constexpr int kSampledFrames = 120;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

struct Run {
    std::vector<double> ms;
    double cpuMsPerFrame = 0.0;
};

Run Time(const std::function<void()>& frame) {
    Run r;
    const double cpu = CpuMs();
    for (int i = 0; i < kSampledFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        r.ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    r.cpuMsPerFrame = (CpuMs() - cpu) / kSampledFrames;
    return r;
}

void WriteFightSave(engine::MemoryStore& store) {
    game::keys::CompleteLevels.Write(store, kLastLevel);
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, kSquadSize);
    for (int i = 0; i < kSquadSize; ++i) game::keys::CharactersIndex.Write(store, i, 1 + i % 6);
}

bool WalkIntoTheFight(app::GameSession& session) {
    engine::Scene& scene = session.GetScene();
    auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    if (!levels || !squad || !levels->currentLevel) return false;
    // The squad is set down past the course: its traps are left out.
    if (auto* traps = scene.FindObjectOfType<game::TrapLogic>()) traps->SetEnabled(false);
    levels->ChangeState(game::EnumLevelState::Running);
    session.Step();
    // The board holds nine: the rest join as a bonus does, beside the first.
    for (int tries = 0; tries < 4 && static_cast<int>(squad->characters.size()) < kSquadSize; ++tries) {
        if (squad->characters.empty()) break;
        const int more = kSquadSize - static_cast<int>(squad->characters.size());
        game::BonusRefs::GatherBonus(scene).Raise(more, &squad->characters.front()->GetObject());
        session.Step();
    }
    session.Step();
    engine::Object* parent = levels->currentLevel->charactersParent.Get();
    const engine::Vec3 place = levels->currentLevel->battlePlaceTransform->Position();
    parent->SetPosition({0.f, parent->Position().y, place.z + 13.f});
    for (std::size_t i = 0; i < squad->characters.size(); ++i) {
        engine::Object& u = squad->characters[i]->GetObject();
        u.SetParent(parent, true);
        const float col = static_cast<float>(i % 4) - 1.5f, row = static_cast<float>(i / 4);
        u.SetPosition({col * 1.1f, u.Position().y, place.z + 13.f + row * 1.1f});
    }
    for (int f = 0; f < 600 && levels->state != game::EnumLevelState::Fight; ++f) {
        parent->SetPosition(parent->Position() - engine::Vec3(0.f, 0.f, 0.1f));
        session.Step();
    }
    return levels->state == game::EnumLevelState::Fight;
}

void BM_FightFrame(benchmark::State& state) {
    std::string error;
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    auto window = engine::Window::Create(settings, &error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    const int width = window->DrawableWidth(), height = window->DrawableHeight();

    engine::MemoryStore store;
    WriteFightSave(store);
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    session.Start();
    session.Step(5);
    engine::Scene& scene = session.GetScene();
    if (engine::Camera* camera = engine::Camera::Main(scene)) camera->SetPixelSize(width, height);
    auto& renderer = scene.AddSystem<engine::Renderer>();
    if (!renderer.Initialise(&error)) {
        state.SkipWithError(("renderer: " + error).c_str());
        return;
    }
    if (!WalkIntoTheFight(session)) {
        state.SkipWithError("the fight did not start");
        return;
    }
    // Into the thick of it: until the first bodies are down.
    auto* squad = scene.FindObjectOfType<game::CharactersFeature>();
    auto* enemies = scene.FindObjectOfType<game::EnemyFeature>();
    const std::size_t units = squad->characters.size(), foes = enemies->enemies->size();
    auto down = [&] { return units - squad->characters.size() + foes - enemies->enemies->size(); };
    for (int f = 0; f < 60 * 20 && down() < 2; ++f) {
        session.Step();
        window->SwapBuffers();
    }

    Run fight, bare;
    std::size_t trails = 0;
    for (auto _ : state) {
        bare = Time([&] {
            glViewport(0, 0, width, height);
            glClearColor(0.87f, 0.96f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->SwapBuffers();
        });
        fight = Time([&] {
            session.Step();
            window->SwapBuffers();
            trails = std::max(trails, scene.FindObjectsOfType<game::BulletTrail>().size());
        });
    }
    if (const char* path = std::getenv("MP_FIGHT_SCREENSHOT")) {
        renderer.OnRender(scene);
        if (!engine::Screenshot::Save(path, width, height, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        window->SwapBuffers();
    }
    const double fightMs = Median(fight.ms), bareMs = Median(bare.ms);
    state.counters["fight_ms"] = fightMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = bareMs > 0.0 ? fightMs / bareMs : 0.0;
    std::printf("\n%dx%d on %s\n", width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf(
        "fight of %zu units against %zu enemies (%zu and %zu left at the end), up to %zu trails in flight\n",
        units, foes, squad->characters.size(), enemies->enemies->size(), trails);
    std::printf("median fight frame %.2f ms, bare clear-and-swap %.2f ms, fight / bare %.1f\n", fightMs,
                bareMs, bareMs > 0.0 ? fightMs / bareMs : 0.0);
    std::printf("CPU time per frame, all threads: fight %.2f ms, bare %.2f ms\n", fight.cpuMsPerFrame,
                bare.cpuMsPerFrame);
    std::printf("fight frame %s the 16.7 ms budget\n\n", fightMs <= 16.7 ? "within" : "OVER");
}

BENCHMARK(BM_FightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace fight_bench
