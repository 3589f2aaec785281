// Frame cost of the lobby, the run and the fight as the player sees them:
// the game session with its presentation (world and interface) at the
// phone's 540x960 in a hidden window, each game frame followed by a bare
// clear-and-swap of the same window, so that both feel the same load on the
// machine. The scripted input is the player's: PLAY pressed in the lobby,
// then the run held until the squad reaches the fight.
//
// Counters: game_ms / game_p99_ms, bare_ms / bare_p99_ms (median and 99th
// percentile of 120 frames each), ratio (game / bare medians),
// game_cpu_ms (CPU time of every thread per game frame), ui_triangles (the
// interface's triangles a frame), lit_triangles and shadow_triangles (the
// world's, as drawn in the lit pass and by its shadows' casters).
//
// BM_BareWindowStart is the floor of the start-up figure: a window made,
// one frame cleared and shown, and the process gone (scripts/bench.sh times
// the whole process beside the game's own first frame).
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/Presentation.h"
#include "content/AssetLoader.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "game/flow/LevelsFeature.h"

namespace {

constexpr int kShownSamples = 120;
constexpr int kFightSearchFrames = 4000;
// PLAY, then the run's hold (the Up key) until the fight.
constexpr const char* kPlayAndHold = "wait 5\nclick PlayButton\nwait 51\nkey-down up\n";

double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

enum class Phase { Lobby, Run, Fight };

bool Reached(engine::Scene& scene, Phase phase, int frame) {
    if (phase == Phase::Lobby) return frame >= 30;
    if (phase == Phase::Run) return frame >= 120;
    const auto* levels = scene.FindObjectOfType<game::LevelsFeature>();
    return levels && levels->state == game::EnumLevelState::Fight;
}

void MeasureShown(benchmark::State& state, Phase phase) {
    std::string error;
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    auto window = engine::Window::Create(settings, &error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    engine::MemoryStore store;
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    auto presentation = app::Presentation::Create(session.GetScene(), *window, &error);
    if (!presentation) {
        state.SkipWithError(("no presentation: " + error).c_str());
        return;
    }
    session.Start();
    auto script = app::InputScript::Parse(phase == Phase::Lobby ? "wait 1\n" : kPlayAndHold, "bench", &error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    const app::InputScript::Hooks hooks;
    auto gameFrame = [&] {
        presentation->BeforeFrame();
        script->BeforeFrame(session, hooks);
        session.Step();
        window->SwapBuffers();
    };
    const int width = window->DrawableWidth(), height = window->DrawableHeight();
    auto bareFrame = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0.87f, 0.96f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->SwapBuffers();
    };
    int frame = 0;
    while (!Reached(session.GetScene(), phase, frame) && frame < kFightSearchFrames) {
        gameFrame();
        ++frame;
    }
    if (!Reached(session.GetScene(), phase, frame)) {
        state.SkipWithError("the phase was not reached");
        return;
    }
    std::vector<double> game, bare;
    double gameCpu = 0.0, redrawn = 0.0, uiTriangles = 0.0, litTriangles = 0.0, shadowTriangles = 0.0;
    const auto* renderer = session.GetScene().GetSystem<engine::Renderer>();
    for (auto _ : state) {
        for (int i = 0; i < kShownSamples; ++i) {
            const double cpu0 = CpuMs();
            auto t0 = std::chrono::steady_clock::now();
            gameFrame();
            auto t1 = std::chrono::steady_clock::now();
            gameCpu += CpuMs() - cpu0;
            redrawn += static_cast<double>(presentation->Canvas().GetStats().lastPixels);
            if (const ImDrawData* ui = ImGui::GetDrawData()) uiTriangles += ui->TotalIdxCount / 3.0;
            if (renderer) {
                litTriangles += static_cast<double>(renderer->LastFrame().litTriangles);
                shadowTriangles += static_cast<double>(renderer->LastFrame().shadowTriangles);
            }
            bareFrame();
            auto t2 = std::chrono::steady_clock::now();
            game.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            bare.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
    }
    const double g50 = Percentile(game, 0.5), b50 = Percentile(bare, 0.5);
    state.counters["game_ms"] = g50;
    state.counters["game_p99_ms"] = Percentile(game, 0.99);
    state.counters["bare_ms"] = b50;
    state.counters["bare_p99_ms"] = Percentile(bare, 0.99);
    state.counters["ratio"] = b50 > 0.0 ? g50 / b50 : 0.0;
    const double samples = std::max<double>(static_cast<double>(game.size()), 1.0);
    state.counters["game_cpu_ms"] = gameCpu / samples;
    state.counters["ui_triangles"] = uiTriangles / samples;
    state.counters["lit_triangles"] = litTriangles / samples;
    state.counters["shadow_triangles"] = shadowTriangles / samples;
    // The share of the screen redrawn a frame (the rest is kept from the last).
    state.counters["redrawn"] = redrawn / (samples * width * height);
}

void BM_LobbyShown(benchmark::State& state) {
    MeasureShown(state, Phase::Lobby);
}
void BM_RunShown(benchmark::State& state) {
    MeasureShown(state, Phase::Run);
}
void BM_FightShown(benchmark::State& state) {
    MeasureShown(state, Phase::Fight);
}

void BM_BareWindowStart(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        engine::WindowSettings settings;
        settings.vsync = false;
        auto window = engine::Window::Create(settings, &error);
        if (!window) {
            state.SkipWithError(("no GL window: " + error).c_str());
            return;
        }
        glClearColor(0.87f, 0.96f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->SwapBuffers();
        glFinish();
    }
}

BENCHMARK(BM_LobbyShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightShown)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
