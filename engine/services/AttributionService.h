#pragma once
// Our stand-in for one attribution service's client (the game reports to
// four). It does what the game asks of a client and records every call in
// the journal, at information level in the log too.
//
// Policy:
//  - Start records a "start" line with the options (never a credential:
//    only which credentials were given, as true or false);
//  - a second Start in one run is only noted in the log: the client is
//    already running, so the journal keeps one start per run;
//  - events and ad revenue are recorded whether or not the client was
//    started, and carry "started": false when it was not (what a real
//    client would drop or queue).
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/services/SecretString.h"

namespace engine {

class EventJournal;

class AttributionService {
public:
    using Credential = std::pair<const char*, const SecretString*>;

    AttributionService(std::string name, EventJournal& journal) : name_(std::move(name)), journal_(journal) {}

    void Start(nlohmann::ordered_json options, std::initializer_list<Credential> credentials = {});
    void Event(std::string_view name);
    // One ad's revenue: network (the mediation's name for it), the revenue
    // in currency units.
    void AdRevenue(std::string_view source, double revenue, std::string_view currency,
                   std::string_view network = {});

    bool Started() const { return started_; }
    const std::string& Name() const { return name_; }

private:
    nlohmann::ordered_json Line(const char* kind) const;

    std::string name_;
    EventJournal& journal_;
    bool started_ = false;
};

}  // namespace engine
