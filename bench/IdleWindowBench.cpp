// The floor of the idle windowed lobby: a shown window that presents a
// cleared frame at the rate a player's run is held to (the display's, 60
// where unknown), paced by the game's own pacer, for MP_IDLE_SECONDS
// (default 10). scripts/bench.sh times the whole process, as it times the
// game's idle lobby, and puts its CPU time over wall time beside the game's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/FramePacer.h"
#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"

namespace {

void BM_BareWindowIdle(benchmark::State& state) {
    const char* wanted = std::getenv("MP_IDLE_SECONDS");
    const double seconds = wanted ? std::atof(wanted) : 10.0;
    std::string error;
    auto window = engine::Window::Create(engine::WindowSettings{}, &error);
    if (!window) {
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    const double rate = app::PlayerFrameRate(-1, window->RefreshRate());
    long long frames = 0;
    for (auto _ : state) {
        app::FramePacer pacer = app::FramePacer::Steady(rate);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            window->Pump(nullptr);
            glClearColor(0.87f, 0.96f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window->SwapBuffers();
            pacer.EndFrame();
            ++frames;
        }
    }
    state.counters["fps"] = static_cast<double>(frames) / seconds;
    state.counters["rate"] = rate;
}

}  // namespace

BENCHMARK(BM_BareWindowIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
