#pragma once

namespace app {

// The whole program: parses the command line and runs the game, the asset
// check or a store command. Returns the process exit status.
int RunProgram(int argc, const char* const* argv);

}  // namespace app
