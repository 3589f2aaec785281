/*
 * Fills a SessionConfig's service fields from the command line, the assets and the data folder.
 */
#include "app/ServicesConfig.h"

#include <filesystem>

#include "engine/services/SdlSystemShell.h"

namespace app {

void ConfigureServices(const Options& o, const game::AdsSettings& ads, const std::string& dataDir,
                       bool windowed, SessionConfig& config) {
    if (!dataDir.empty()) config.eventsPath = (std::filesystem::path(dataDir) / "events.jsonl").string();
    config.adNetwork = ads.network;
    if (o.adsMode) {
        const auto fill = engine::AdFillFromString(*o.adsMode);
        // An --ads value that names no fill turns ads off and leaves the assets' fill as copied
        // above.
        config.adsEnabled = fill.has_value();
        if (fill) config.adNetwork.fill = *fill;
    }
    if (windowed) config.shell = std::make_shared<engine::SdlSystemShell>();
}

}  // namespace app
