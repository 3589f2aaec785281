#pragma once
// The window's size, position and fullscreen state between runs, in
// window.json in the data folder (apart from the progress).
//
// A missing file gives the defaults (540 x 960, centred, windowed). A file
// that is not a JSON object, or whose fields are of the wrong type or out of
// range (a size under 200 or over 16384 points, a position beyond +-100000),
// is ignored as a whole with one warning naming the file and what is wrong:
// the window then opens as on a first run, and the next quit writes a good
// file over it. Saving replaces the file through a temporary one.
#include <string>

#include "engine/platform/Window.h"

namespace app {

// Reads path; returns the settings to open the window with.
engine::WindowSettings LoadWindowState(const std::string& path);
bool SaveWindowState(const std::string& path, const engine::WindowPlacement& placement);
std::string WindowStatePath(const std::string& dataDir);

}  // namespace app
