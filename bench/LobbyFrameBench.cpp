// Frame cost of the game's lobby against the cost of an empty frame, both at
// the phone's 540x960 in a hidden window on whatever GL the machine has (in
// CI: Mesa's llvmpipe software renderer, so the renderer's CPU-side cost and
// its fill rate both show).
//
// The lobby is the game scene as GameSession builds it from the shipped
// assets, with a saved squad of seven units (one of each tier) on the board;
// the game's own camera and sun when it has them.
//
// One run measures, frame by frame:
//   lobby   a full game frame (Scene::Step with the Renderer's OnRender) and the swap;
//   draw    the Renderer's OnRender alone and the swap, the game standing still;
//   bare    glClear and the swap.
// and prints each median, lobby / bare, and the CPU time all threads spent
// per frame (a software renderer spreads a frame over every core, so on a
// shared machine that figure moves less than the wall time). The aim is a
// lobby frame within 16.7 ms (60 frames per second) on llvmpipe.
// MP_LOBBY_SCREENSHOT=file.png also keeps a picture of the measured frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "content/AssetLoader.h"
#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/platform/Window.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/store/MemoryStore.h"
#include "game/flow/ProgressKeys.h"

namespace {

constexpr int kWarmUpFrames = 20;
constexpr int kSampledFrames = 120;
constexpr int kSquadSize = 7;

double MedianMs(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
}

double P99Ms(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1,
                            static_cast<std::size_t>(0.99 * static_cast<double>(samples.size())))];
}

// CPU time of the whole process (every driver thread included), ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3;
}

struct Samples {
    std::vector<double> ms;  // wall time of each frame
    double cpuMsPerFrame = 0.0;
};

// Wall time per frame, and the CPU time all threads spent per frame: on a
// shared machine the wall time depends on what else runs, the CPU time much
// less.
Samples Sample(const std::function<void()>& frame) {
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    Samples out;
    std::vector<double>& ms = out.ms;
    ms.reserve(kSampledFrames);
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < kSampledFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    out.cpuMsPerFrame = (ProcessCpuMs() - cpuStart) / kSampledFrames;
    return out;
}

// The lobby camera and sun, for as long as the game scene brings neither:
// the camera at the board's default pose, the sun from behind it.
void EnsureCameraAndSun(engine::Scene& scene, int width, int height) {
    engine::Camera* camera = engine::Camera::Main(scene);
    if (!camera) {
        engine::Object& eye = scene.CreateObject("LobbyCamera");
        eye.SetTag("MainCamera");
        eye.SetPosition({0.f, 8.2f, 8.9f});
        eye.SetEuler({55.f, 180.f, 0.f});
        if (engine::Object* pose = scene.FindObject("MergeCamera"))
            eye.SetPositionAndRotation(pose->Position(), pose->Rotation());
        camera = &eye.AddComponent<engine::Camera>();
    }
    camera->SetPixelSize(width, height);
    if (!scene.FindObjectOfType<engine::DirectionalLight>()) {
        engine::Object& sun = scene.CreateObject("LobbySun");
        sun.SetEuler({50.f, 200.f, 0.f});
        sun.AddComponent<engine::DirectionalLight>();
    }
}

void BM_LobbyFrame(benchmark::State& state) {
    std::string error;
    engine::WindowSettings settings;
    settings.hidden = true;
    settings.vsync = false;  // time the work, not the display's refresh
    auto window = engine::Window::Create(settings, &error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    const int width = window->DrawableWidth(), height = window->DrawableHeight();

    // The lobby as a player far into the game sees it: a saved squad of
    // seven units, one of each tier, on the board.
    engine::MemoryStore store;
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, kSquadSize);
    for (int i = 0; i < kSquadSize; ++i) game::keys::CharactersIndex.Write(store, i, i);
    app::GameSession session(content::LoadGameAssets(MP_DEFAULT_ASSETS_DIR), store, app::SessionConfig{});
    session.Start();
    session.Step(5);
    engine::Scene& scene = session.GetScene();
    EnsureCameraAndSun(scene, width, height);
    auto& renderer = scene.AddSystem<engine::Renderer>();
    if (!renderer.Initialise(&error)) {
        state.SkipWithError(("renderer: " + error).c_str());
        return;
    }

    Samples lobby, draw, bare;
    for (auto _ : state) {
        lobby = Sample([&] {
            session.Step();
            window->SwapBuffers();
        });
        draw = Sample([&] {
            renderer.OnRender(scene);
            window->SwapBuffers();
        });
        bare = Sample([&] {
            glViewport(0, 0, width, height);
            glClearColor(0.87f, 0.96f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->SwapBuffers();
        });
    }
    if (const char* path = std::getenv("MP_LOBBY_SCREENSHOT")) {
        renderer.OnRender(scene);
        if (!engine::Screenshot::Save(path, width, height, &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        window->SwapBuffers();
    }
    const double lobbyMs = MedianMs(lobby.ms), drawMs = MedianMs(draw.ms), bareMs = MedianMs(bare.ms);
    const auto& frame = renderer.LastFrame();
    state.counters["lobby_ms"] = lobbyMs;
    state.counters["draw_ms"] = drawMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["ratio"] = bareMs > 0.0 ? lobbyMs / bareMs : 0.0;
    state.counters["looks"] = static_cast<double>(frame.litInstances);
    state.counters["lobby_p99_ms"] = P99Ms(lobby.ms);
    state.counters["bare_p99_ms"] = P99Ms(bare.ms);
    state.counters["lobby_cpu_ms"] = lobby.cpuMsPerFrame;
    std::printf("\n%dx%d on %s\n", width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("looks in the scene %zu, drawn %zu (%zu triangles), shadow casters %zu (%zu triangles)\n",
                frame.gathered, frame.litInstances, frame.litTriangles, frame.shadowInstances,
                frame.shadowTriangles);
    std::printf(
        "median lobby frame %.2f ms (draw alone %.2f ms), bare clear-and-swap %.2f ms, lobby / bare %.1f\n",
        lobbyMs, drawMs, bareMs, bareMs > 0.0 ? lobbyMs / bareMs : 0.0);
    std::printf("CPU time per frame, all threads: lobby %.2f ms, draw alone %.2f ms, bare %.2f ms\n",
                lobby.cpuMsPerFrame, draw.cpuMsPerFrame, bare.cpuMsPerFrame);
    std::printf("lobby frame %s the 16.7 ms budget\n\n", lobbyMs <= 16.7 ? "within" : "OVER");
}

// One iteration: the frame loops above are the samples.
BENCHMARK(BM_LobbyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
