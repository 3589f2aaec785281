#pragma once
// The simulated ad network: loads that take game time, one ad on screen at a
// time, and the events of a real ads client, raised on the main thread.
//
// Contract:
//  - Load answers after config.loadSeconds of game time (Tick), with an
//    ad, no fill (neither error nor ad) or an error, as config.fill says;
//  - Show on an ad that is not loaded, already shown, or while another ad
//    is on screen fails (false, nothing raised). With fill "showfail" the ad
//    raises failedToShow instead of opening. Otherwise: opened, impression,
//    paid, in that order, and the ad is on screen until Close;
//  - Close (the overlay's close button) raises the rewarded ad's reward,
//    then closed. The ad is spent;
//  - every load, answer, show and close is a journal line (service
//    "AdNetwork"), so a run without fill says why in the record.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdNetworkConfig.h"
#include "engine/services/SimulatedAd.h"

namespace engine {

class EventJournal;

struct AdLoad {
    bool done = false;
    std::string error;                // set: the load failed
    std::shared_ptr<SimulatedAd> ad;  // none and no error: no fill
};

class AdNetwork {
public:
    AdNetwork(EventJournal& journal, AdNetworkConfig config)
        : journal_(journal), config_(std::move(config)) {}

    void SetConfig(AdNetworkConfig config) { config_ = std::move(config); }
    const AdNetworkConfig& Config() const { return config_; }

    // Initialisation completes at once; the test device ids and the request
    // keyword are recorded.
    void Initialize(const std::vector<std::string>& testDeviceIds);
    std::shared_ptr<const AdLoad> Load(AdFormat format, const std::string& unit, const std::string& keyword);
    bool Show(const std::shared_ptr<SimulatedAd>& ad);
    void Close();
    // The ad on screen, or null.
    SimulatedAd* Showing() const { return showing_.get(); }
    bool Initialized() const { return initialized_; }

    // Answers the loads that are due.
    void Tick(float dt);

private:
    struct Pending {
        std::shared_ptr<AdLoad> load;
        AdFormat format;
        std::string unit;
        float due;
    };
    void Answer(Pending& p);
    void Record(const char* kind, AdFormat format, const std::string& unit, const char* result = nullptr,
                const std::string& detail = {});

    EventJournal& journal_;
    AdNetworkConfig config_;
    std::vector<Pending> pending_;
    std::shared_ptr<SimulatedAd> showing_;
    float clock_ = 0.f;
    bool initialized_ = false;
};

}  // namespace engine
