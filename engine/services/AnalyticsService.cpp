/*
 * Journals named events and hands out dependency checks that stay pending until AnswerChecks
 * completes them together.
 */
#include "engine/services/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/EventJournal.h"

namespace engine {

void AnalyticsService::LogEvent(std::string_view name) {
    nlohmann::ordered_json j;
    j["service"] = name_;
    j["kind"] = "event";
    j["name"] = name;
    log::Info(name_ + " event " + std::string(name));
    journal_.Append(j);
}

std::shared_ptr<const DependencyCheck> AnalyticsService::CheckAndFixDependencies() {
    auto check = std::make_shared<DependencyCheck>();
    pending_.push_back(check);
    return check;
}

void AnalyticsService::AnswerChecks() {
    for (auto& check : pending_) {
        check->status = "available";
        check->done = true;
    }
    // Callers hold their own shared pointers, so the answered checks outlive this list and each is
    // answered once.
    pending_.clear();
}

}  // namespace engine
