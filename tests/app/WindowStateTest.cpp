// The window's place between runs: a good file is restored, a missing one
// gives a first run's window, and a damaged one is ignored with a warning
// naming the file and what is wrong.
#include <gtest/gtest.h>

#include "app/WindowState.h"
#include "engine/core/Log.h"
#include "support/ProcessRunner.h"

using testing_support::TempDir;
using testing_support::WriteFile;

// Calls the load and save functions directly, with no window and no game process. The first test
// writes one file per case into a fresh folder, loads it and compares the settings and the log;
// the second saves a state and loads it back from the same path. One bad field spoils the whole
// file: the load then gives 540 by 960 with no place.
TEST(WindowState, RestoresAGoodFileAndIgnoresADamagedOne) {
    struct Case {
        const char* name;
        const char* file;  // null: no file
        int width, height;
        bool placed, fullscreen;
        const char* warning;  // null: none
    };
    // The row with x 9000000 has a usable 600 by 900, yet expects 540 by 960. A missing position
    // is no fault: that row keeps 600 by 900, is merely unplaced, and logs nothing.
    const Case cases[] = {
        {"no file", nullptr, 540, 960, false, false, nullptr},
        {"a kept window", R"({"x":40,"y":30,"width":720,"height":1000,"fullscreen":false})", 720, 1000, true,
         false, nullptr},
        {"kept fullscreen", R"({"x":0,"y":0,"width":540,"height":960,"fullscreen":true})", 540, 960, true,
         true, nullptr},
        {"no position", R"({"width":600,"height":900})", 600, 900, false, false, nullptr},
        {"not JSON", "{\"width\": 7", 540, 960, false, false, "not a JSON object"},
        {"a size as text", R"({"width":"big","height":900})", 540, 960, false, false, "'width' is \"big\""},
        {"too small to find", R"({"width":20,"height":900})", 540, 960, false, false, "'width' is 20"},
        {"far off every screen", R"({"x":9000000,"y":0,"width":600,"height":900})", 540, 960, false, false,
         "'x' is 9000000"},
        {"fullscreen as text", R"({"width":600,"height":900,"fullscreen":"yes"})", 540, 960, false, false,
         "'fullscreen' is \"yes\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const std::string path = app::WindowStatePath(d.Path());
        // With a null file the path is left without a file, which is the first-run case.
        if (c.file) WriteFile(path, c.file);
        // The capture has to exist before the load so that it collects the load's messages.
        engine::LogCapture log;
        const engine::WindowSettings w = app::LoadWindowState(path);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.height, c.height);
        // Here x alone stands for the place; the values of x and y are compared in the save test.
        EXPECT_EQ(w.x.has_value(), c.placed);
        EXPECT_EQ(w.fullscreen, c.fullscreen);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, path));
        } else {
            // A good or missing file must load in silence, so an entry of any level fails the
            // case.
            EXPECT_TRUE(log.Entries().empty());
        }
    }
}

TEST(WindowState, WhatIsSavedIsWhatTheNextRunOpens) {
    TempDir d;
    // The test never creates this subfolder; saving has to succeed all the same.
    const std::string path = app::WindowStatePath(d.Path() + "/fresh");
    // The values run x, y, width, height, fullscreen. All four numbers differ, so two swapped
    // fields would show up below.
    ASSERT_TRUE(app::SaveWindowState(path, {120, 80, 700, 1100, true}));
    const engine::WindowSettings w = app::LoadWindowState(path);
    EXPECT_EQ(w.x, 120);
    EXPECT_EQ(w.y, 80);
    EXPECT_EQ(w.width, 700);
    EXPECT_EQ(w.height, 1100);
    EXPECT_TRUE(w.fullscreen);
}
