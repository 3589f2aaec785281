#pragma once
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "game/integration/AdsSettings.h"

namespace app {

// The services' journal in the data folder (events.jsonl; none: in memory
// only), the ad network
// from the assets with --ads over it, and SDL's clipboard and opener when
// there is a window (in memory otherwise: a headless run never starts a
// browser).
void ConfigureServices(const Options& o, const game::AdsSettings& ads, const std::string& dataDir,
                       bool windowed, SessionConfig& config);

}  // namespace app
