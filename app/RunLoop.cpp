#include "app/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/Presentation.h"
#include "app/RequestWait.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace app {

int RunFrames(GameSession& session, const RunSettings& run) {
    engine::Scene& scene = session.GetScene();
    auto* input = scene.GetSystem<engine::Input>();
    InputScript::Hooks hooks;
    hooks.dump = [&](const std::string& file) { return WriteJsonFile(file, session.DumpState()); };
    hooks.requestsPending = [&] { return RequestsPending(scene); };
    hooks.screenshot = [&](const std::string& file) {
        if (!run.presentation) return false;
        std::string error;
        if (run.presentation->Capture(file, &error)) return true;
        engine::log::Warning("Screenshot " + file + ": " + error);
        return false;
    };

    // A scripted or counted run steps at the fixed rate, so that it is frame
    // exact; a player's run follows the clock (a long stall counts as 0.1 s).
    const bool fixed = !run.window || run.script || run.frames;
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer = FramePacer::Steady(run.window ? run.maxFps : 0.0);
    for (long long frame = 0; !run.frames || frame < *run.frames; ++frame) {
        // The first frame loads the stored progress; a stop asked for before
        // it waits for it, so that the record written at quit is the one read.
        if (frame > 0 && run.stopRequested && *run.stopRequested) break;
        if (run.window) {
            // A scripted run takes its pointer and keys from the script alone,
            // so that the cursor resting over the window (or any stray event)
            // cannot change its course; window events still arrive.
            const auto events = run.window->Pump(run.script ? nullptr : input, [&](const SDL_Event& e) {
                if (run.presentation) run.presentation->OnWindowEvent(e);
            });
            if (events.quit) break;
            if (events.focusLost) scene.NotifyApplicationPause(true);
            if (events.focusGained) scene.NotifyApplicationPause(false);
            if (!fixed && run.window->Minimised()) {
                // Nothing to show: wait for the window to come back, then
                // draw it whole (what the buffers kept meanwhile is the
                // driver's business).
                SDL_WaitEventTimeout(nullptr, 250);
                if (run.presentation) run.presentation->Invalidate();
                last = SDL_GetPerformanceCounter();
                pacer.Restart();
                continue;
            }
            if (run.presentation) run.presentation->BeforeFrame();
        }
        if (run.script) {
            if (!run.script->BeforeFrame(session, hooks)) break;
            // A headless script with no frame count ends with the script.
            if (!run.window && !run.frames && run.script->Finished()) break;
        }
        if (fixed) {
            session.Step();
        } else {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt =
                static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
            last = now;
            session.Step(static_cast<float>(std::clamp(dt, 0.0, 0.1)));
        }
        if (run.window) {
            run.window->SwapBuffers();
            // The settings' frame cap (afterFrame) and the display pacer both
            // hold the frame; the lower rate wins.
            if (run.afterFrame) run.afterFrame();
            pacer.EndFrame();
        }
    }

    if (!run.screenshotPath.empty()) {
        std::string error = "no window in this run";
        if (!run.presentation || !run.presentation->Capture(run.screenshotPath, &error)) {
            std::cerr << "merge-patrol: cannot write the screenshot " << run.screenshotPath << ": " << error
                      << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace app
