// The interface font's atlas as the game builds it (every glyph at every
// size rasterised, then packed again beside its baked outline) beside its
// floor: the same fonts rasterised into a plain ImGui atlas, no outlines.
// Neither touches an ImGui context; the game builds the atlas on a thread of
// its own while the window is made.
//
// Counters: build_ms and bare_ms (median of 15 builds each, interleaved),
// ratio (build / bare) and atlas_kb (the final atlas's pixels).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/InterfaceFonts.h"

namespace {

constexpr int kRounds = 15;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_InterfaceFontsBuild(benchmark::State& state) {
    const std::vector<float> sizes(std::begin(engine::ImGuiLayer::kFontSizes),
                                   std::end(engine::ImGuiLayer::kFontSizes));
    std::ifstream file(engine::ImGuiLayer::kDefaultFontPath, std::ios::binary);
    std::vector<char> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (data.empty()) {
        state.SkipWithError("no interface font on this machine");
        return;
    }
    static const ImWchar kRanges[] = {0x0020, 0x007E, 0x00D7, 0x00D7, 0x2010, 0x2027, 0};
    std::vector<double> build, bare;
    double atlasKb = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            auto fonts = engine::InterfaceFonts::Build(engine::ImGuiLayer::kDefaultFontPath, sizes);
            const auto t1 = std::chrono::steady_clock::now();
            {
                ImFontAtlas plain;
                for (float size : sizes) {
                    ImFontConfig cfg;
                    cfg.FontDataOwnedByAtlas = false;
                    cfg.OversampleH = engine::InterfaceFonts::OversampleFor(size);
                    cfg.OversampleV = 1;
                    plain.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &cfg,
                                               kRanges);
                }
                plain.Build();
            }
            const auto t2 = std::chrono::steady_clock::now();
            if (!fonts->Loaded()) {
                state.SkipWithError("the interface font did not build");
                return;
            }
            atlasKb = fonts->Atlas().TexWidth * fonts->Atlas().TexHeight / 1024.0;
            build.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            bare.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
    }
    const double b = Median(build), f = Median(bare);
    state.counters["build_ms"] = b;
    state.counters["bare_ms"] = f;
    state.counters["ratio"] = f > 0.0 ? b / f : 0.0;
    state.counters["atlas_kb"] = atlasKb;
}

BENCHMARK(BM_InterfaceFontsBuild)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
