/*
 * Records attribution calls as journal lines that share the opening fields built by Line, and logs
 * them too. The first Start sets started_, and later ones are only logged. Events and revenue are
 * recorded whether or not it has run.
 */
#include "engine/services/AttributionService.h"

#include "engine/core/Log.h"
#include "engine/services/EventJournal.h"
#include "engine/services/SecretAccess.h"

namespace engine {

nlohmann::ordered_json AttributionService::Line(const char* kind) const {
    nlohmann::ordered_json j;
    j["service"] = name_;
    j["kind"] = kind;
    return j;
}

// Each credential is recorded as true or false, never as its value: a null pointer and an empty
// secret both give false. Without credentials the key is absent, as options is when null.
void AttributionService::Start(nlohmann::ordered_json options,
                               std::initializer_list<Credential> credentials) {
    if (started_) {
        log::Info(name_ + ": already started in this run");
        return;
    }
    started_ = true;
    nlohmann::ordered_json j = Line("start");
    if (!options.is_null()) j["options"] = std::move(options);
    // The client would take the credential here; the record only says
    // whether there was one.
    for (const Credential& c : credentials)
        j["credentials"][c.first] = c.second && !SecretAccess::Reveal(*c.second).empty();
    log::Info(name_ + ": started");
    journal_.Append(j);
}

void AttributionService::Event(std::string_view name) {
    nlohmann::ordered_json j = Line("event");
    j["name"] = name;
    // Written only when false, so a line without this key came after Start.
    if (!started_) j["started"] = false;
    log::Info(name_ + " event " + std::string(name) + (started_ ? "" : " (not started)"));
    journal_.Append(j);
}

void AttributionService::AdRevenue(std::string_view source, double revenue, std::string_view currency,
                                   std::string_view network) {
    nlohmann::ordered_json j = Line("adRevenue");
    j["source"] = source;
    j["revenue"] = revenue;
    j["currency"] = currency;
    if (!network.empty()) j["network"] = network;
    if (!started_) j["started"] = false;
    log::Info(name_ + " ad revenue " + std::to_string(revenue) + " " + std::string(currency) +
              (started_ ? "" : " (not started)"));
    journal_.Append(j);
}

}  // namespace engine
