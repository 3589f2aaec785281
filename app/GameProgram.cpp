#include "app/GameProgram.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AssetLocator.h"
#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "app/Desktop.h"
#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/Presentation.h"
#include "app/ProcessEnd.h"
#include "app/RunLoop.h"
#include "app/ServicesConfig.h"
#include "app/StateDump.h"
#include "app/StoreCommand.h"
#include "app/Version.h"
#include "app/WindowState.h"
#include "content/AssetError.h"
#include "content/AssetLoader.h"
#include "content/LevelCheck.h"
#include "engine/audio/AudioDeviceOpening.h"
#include "engine/core/Log.h"
#include "engine/haptics/SdlRumbleDevice.h"
#include "engine/platform/Window.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/InterfaceFonts.h"

namespace app {

namespace {
volatile std::sig_atomic_t gStopRequested = 0;  // written only by the signal handler
void OnStopSignal(int) {
    gStopRequested = 1;
}

// A player's run plays through the sound device; --audio-out renders the
// mix to a file instead, --no-audio plays nothing.
engine::AudioConfig AudioConfigFor(const Options& o) {
    engine::AudioConfig audio;
    if (o.noAudio) {
        audio.output = engine::AudioOutput::None;
        audio.offReason = "--no-audio";
    } else if (!o.audioOutPath.empty()) {
        audio.output = engine::AudioOutput::Loopback;
        audio.wavPath = o.audioOutPath;
    } else {
        audio.output = engine::AudioOutput::Device;
    }
    return audio;
}

// From here on Ctrl-C (SIGINT/SIGTERM) asks the game to quit like closing it:
// during start-up too, which then finishes loading the progress, so that the
// record written at quit is the one that was read.
void ListenForStop() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

// Test builds only: start-up takes this many milliseconds longer, as on a
// slow device; a stop request ends the wait.
void SlowStartForTests() {
#ifdef MP_TEST_HOOKS
    const char* ms = std::getenv("MP_TEST_SLOW_START_MS");
    if (!ms) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::atoi(ms));
    while (!gStopRequested && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
#endif
}

// The game plays on from memory when its store cannot be written; it says so
// once, here.
void ReportStoreAccess(const engine::SqliteStore& store) {
    if (store.Access() == engine::StoreAccess::ReadOnly)
        engine::log::Warning("Progress store " + store.Path() + " cannot be saved: " + store.Problem() +
                             "; playing from the stored progress, and this run's progress is kept in "
                             "memory only");
    else if (store.Access() == engine::StoreAccess::Unavailable)
        engine::log::Error("Progress store " + store.Path() + " cannot be used: " + store.Problem() +
                           "; progress of this run is kept in memory only");
}

int ValidateAssets(const content::GameAssets& assets, const std::string& assetsDir) {
    // Every level must also build, headless with physics, without a warning.
    if (!content::CheckLevelsHeadless(assets, std::cout, std::cerr)) {
        std::cerr << "merge-patrol: bad assets in " << assetsDir << ": a level does not build cleanly\n";
        return 2;
    }
    std::cout << "assets in " << assetsDir << " are valid: " << assets.levels.size() << " levels\n";
    return 0;
}

int Play(const Options& o, const content::GameAssetsRef& assets, const DesktopStart& desktop) {
    std::unique_ptr<InputScript> script;
    if (!o.scriptPath.empty()) {
        std::string error;
        script = InputScript::Load(o.scriptPath, &error);
        if (!script) {
            std::cerr << "merge-patrol: bad script: " << error << "\n";
            return 2;
        }
    }

    // The progress store opens (on a fresh folder: is created, and synced to
    // the disk) while the window is made.
    const std::string storePath = StorePath(ResolveDataDir(o.dataDir));
    auto opening = std::async(std::launch::async,
                              [storePath] { return std::make_unique<engine::SqliteStore>(storePath); });
    // So does the sound device.
    engine::AudioConfig audio = AudioConfigFor(o);
    if (audio.output == engine::AudioOutput::Device) audio.opening = engine::AudioDeviceOpening::Start();
    // So is the interface font's atlas (rasterised, its outlines baked): the
    // widget layer is the first to need it, once the window is up.
    std::future<std::unique_ptr<engine::InterfaceFonts>> fonts;
    if (!o.headless) fonts = engine::ImGuiLayer::StartFonts();
    std::unique_ptr<engine::Window> window;
    if (!o.headless) {
        std::string error;
        window = engine::Window::Create(desktop.window, &error);
        if (!window) engine::log::Warning("No window (" + error + "): running headless");
    }

    const std::unique_ptr<engine::SqliteStore> opened = opening.get();
    engine::SqliteStore& store = *opened;
    ReportStoreAccess(store);
    SessionConfig config;
    // A player's run (not a headless test or tool run) pulses an attached
    // controller; otherwise pulses are only logged.
    if (window) config.rumble = std::make_shared<engine::SdlRumbleDevice>();
    config.seed = o.seed;
    config.winAfter = o.winAfter;
    config.loseAfter = o.loseAfter;
    config.debugTools = o.debugTools;
    config.settingsUrl = o.settingsUrl;
    config.settingsTestMode = o.settingsTestMode;
    config.clockSeconds = o.clockSeconds;
    config.endAfter = o.endAfter;
    config.endWin = o.endWin;
    config.audio = std::move(audio);
    // A data folder the progress cannot be saved to gets no journal either.
    const bool journal = store.Access() == engine::StoreAccess::ReadWrite;
    ConfigureServices(o, assets->ads, journal ? ResolveDataDir(o.dataDir) : std::string(), window != nullptr,
                      config);
    config.comfort = desktop.comfort;
    config.comfortFile = desktop.comfortFile;
    GameSession session(assets, store, config);

    std::unique_ptr<Presentation> presentation;
    if (window) {
        std::string error;
        presentation = Presentation::Create(session.GetScene(), *window, &error, std::move(fonts));
        if (!presentation) {
            engine::log::Warning("No renderer (" + error + "): running headless");
            window.reset();
        }
    }

    engine::log::Info("Renderer: " + (window ? window->RendererName() : std::string("none (headless)")));
    session.Start();
    std::unique_ptr<DesktopSync> sync;
    if (window)
        sync = std::make_unique<DesktopSync>(session.GetScene(), *window, o.scriptPath.empty() && !o.frames);
    RunSettings run;
    run.frames = o.frames;
    run.screenshotPath = o.screenshotPath;
    run.script = script.get();
    run.window = window.get();
    run.presentation = presentation.get();
    run.stopRequested = &gStopRequested;
    if (sync) run.afterFrame = [&sync] { sync->AfterFrame(); };
    if (window) {
        // A player's run is paced to the display; scripted and counted runs
        // go as fast as they can unless asked.
        const bool playersRun = !script && !o.frames;
        if (o.maxFps || playersRun)
            run.maxFps = PlayerFrameRate(o.maxFps.value_or(-1), window->RefreshRate());
    }
    const int status = RunFrames(session, run);
    session.Quit();
    if (window) SaveWindowState(desktop.windowFile, window->Placement());

    if (!o.dumpStatePath.empty() && !WriteJsonFile(o.dumpStatePath, session.DumpState())) {
        std::cerr << "merge-patrol: cannot write the state dump to " << o.dumpStatePath << "\n";
        return 2;
    }
    // All is written: the window is left to the end of the process.
    KeepUntilExit(std::move(window));
    return status;
}
}  // namespace

int RunProgram(int argc, const char* const* argv) {
    ParseResult parsed = ParseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        const bool hinted = parsed.error.find("--help") != std::string::npos;
        std::cerr << "merge-patrol: " << parsed.error << (hinted ? "" : " (see --help)") << "\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << HelpText();
        return 0;
    }
    if (o.version) {
        std::cout << "merge-patrol " << kVersion << "\n";
        return 0;
    }
    if (o.printDataDir) {
        std::cout << ResolveDataDir(o.dataDir) << "\n";
        return 0;
    }
    if (o.storeCommand)
        return RunStoreCommand(StorePath(ResolveDataDir(o.dataDir)), o.storeArgs, std::cout, std::cerr);

    // The asset check writes nothing: Ctrl-C may end it at once.
    if (!o.validateAssets) {
        ListenForStop();
        SlowStartForTests();
    }
    const AssetLookup lookup = FindAssets(o.assetsDir, ProgramPath(argc > 0 ? argv[0] : nullptr));
    if (lookup.folder.empty()) {
        std::cerr << "merge-patrol: " << lookup.Error() << "\n";
        return 2;
    }
    const std::string& assetsDir = lookup.folder;
    content::GameAssetsRef assets;
    try {
        assets = content::LoadGameAssets(assetsDir);
    } catch (const content::AssetError& e) {
        std::cerr << "merge-patrol: bad assets in " << assetsDir << ": " << e.what() << "\n";
        return 2;
    }
    if (o.validateAssets) return ValidateAssets(*assets, assetsDir);
    const std::string dataDir = ResolveDataDir(o.dataDir);
    StartLogFile(dataDir, argc, argv);
    const DesktopStart desktop{LoadComfort(dataDir, o), ComfortFilePath(dataDir), LoadWindow(dataDir, o),
                               WindowStatePath(dataDir)};
    const int status = Play(o, assets, desktop);
    engine::log::CloseFile();
    return status;
}

}  // namespace app
