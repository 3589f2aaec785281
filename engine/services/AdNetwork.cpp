/*
 * Runs simulated ads against a clock that only Tick advances. Load queues a request and returns a
 * shared AdLoad, which Answer fills in once the request is due. Show and Close then move one ad at
 * a time through showing_, writing the journal line before raising the ad's events. The fill mode
 * is read when answering and when showing, so a config change also affects loads already waiting.
 */
#include "engine/services/AdNetwork.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/EventJournal.h"

namespace engine {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

void AdNetwork::Record(const char* kind, AdFormat format, const std::string& unit, const char* result,
                       const std::string& detail) {
    nlohmann::ordered_json j;
    j["service"] = "AdNetwork";
    j["kind"] = kind;
    j["format"] = ToString(format);
    j["unit"] = unit;
    if (result) j["result"] = result;
    if (!detail.empty()) j["detail"] = detail;
    journal_.Append(j);
}

void AdNetwork::Initialize(const std::vector<std::string>& testDeviceIds) {
    initialized_ = true;
    nlohmann::ordered_json j;
    j["service"] = "AdNetwork";
    j["kind"] = "initialize";
    j["testDeviceIds"] = testDeviceIds;
    j["fill"] = ToString(config_.fill);
    journal_.Append(j);
}

std::shared_ptr<const AdLoad> AdNetwork::Load(AdFormat format, const std::string& unit,
                                              const std::string& keyword) {
    auto load = std::make_shared<AdLoad>();
    Record("load", format, unit, nullptr, keyword.empty() ? "" : "keyword " + keyword);
    // The due time is fixed here: at clock 2 with loadSeconds 0.5 it is 2.5, even if the config
    // changes later.
    pending_.push_back(Pending{load, format, unit, clock_ + config_.loadSeconds});
    return load;
}

void AdNetwork::Tick(float dt) {
    clock_ += dt;
    // Answering can start a new load (a handler reloads): take the due ones
    // out first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance lets a load through when summed float steps land just short of its
        // due time.
        if (it->due <= clock_ + 1e-6f) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due) Answer(p);
}

void AdNetwork::Answer(Pending& p) {
    switch (config_.fill) {
        case AdFill::NoFill:
            Record("answer", p.format, p.unit, "nofill");
            break;
        case AdFill::Error:
            p.load->error = config_.errorMessage;
            Record("answer", p.format, p.unit, "error", config_.errorMessage);
            break;
        case AdFill::Fill:
        case AdFill::ShowFail:
            p.load->ad = std::make_shared<SimulatedAd>(
                p.format, p.unit,
                config_.responseInfo ? std::optional<std::string>(config_.adSourceName) : std::nullopt);
            Record("answer", p.format, p.unit, "ad");
            break;
    }
    // Set last, so whoever sees done also finds the ad or the error in place.
    p.load->done = true;
}

bool AdNetwork::Show(const std::shared_ptr<SimulatedAd>& ad) {
    if (!ad || ad->shown || showing_) return false;
    // Marked before the failure branch, so an ad that failed to show cannot be tried again.
    ad->shown = true;
    if (config_.fill == AdFill::ShowFail) {
        Record("show", ad->format, ad->unit, "failed", config_.showErrorMessage);
        ad->failedToShow.Raise(config_.showErrorMessage);
        return true;
    }
    // Occupies the screen before any event is raised, so a handler that calls Show from opened
    // gets false.
    showing_ = ad;
    Record("show", ad->format, ad->unit, "shown");
    ad->opened.Raise();
    ad->impression.Raise();
    ad->paid.Raise(AdValue{config_.paidMicros, config_.currency});
    return true;
}

void AdNetwork::Close() {
    if (!showing_) return;
    // Moving the pointer out frees the screen first, so a handler of closed can show another ad,
    // while the local copy keeps this one alive until its events are done.
    std::shared_ptr<SimulatedAd> ad = std::move(showing_);
    Record("close", ad->format, ad->unit);
    if (ad->format == AdFormat::Rewarded) ad->rewardEarned.Raise(config_.rewardAmount);
    ad->closed.Raise();
}

}  // namespace engine
