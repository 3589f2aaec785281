#pragma once
// Our local layer in place of the outside services' SDKs: the analytics
// client, the four attribution clients, the simulated ad network and the
// system shell (clipboard, address opener), with the one journal they all
// write to. The game finds it with Scene::GetSystem<Services>(); a world
// without it simply reports to nobody.
//
// Frame hooks: pending dependency checks are answered at the start of a
// frame (input phase); ad loads are answered after the per-frame updates,
// by game time.
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/EventJournal.h"
#include "engine/services/SystemShell.h"

namespace engine {

class Services : public EngineSystem {
public:
    // journalPath empty: the journal is kept in memory only. No shell: a
    // MemoryShell.
    explicit Services(std::string journalPath = {}, AdNetworkConfig ads = {},
                      std::unique_ptr<SystemShell> shell = nullptr);

    EventJournal& Journal() { return journal_; }
    AnalyticsService& Firebase() { return firebase_; }
    AttributionService& Kochava() { return kochava_; }
    AttributionService& Singular() { return singular_; }
    AttributionService& Tenjin() { return tenjin_; }
    AttributionService& Adjust() { return adjust_; }
    AdNetwork& Ads() { return ads_; }
    SystemShell& Shell() { return *shell_; }

    void OnInput(Scene&) override { firebase_.AnswerChecks(); }
    void OnAfterUpdate(Scene&, float dt) override { ads_.Tick(dt); }

private:
    EventJournal journal_;
    AnalyticsService firebase_;
    AttributionService kochava_;
    AttributionService singular_;
    AttributionService tenjin_;
    AttributionService adjust_;
    AdNetwork ads_;
    std::unique_ptr<SystemShell> shell_;
};

}  // namespace engine
