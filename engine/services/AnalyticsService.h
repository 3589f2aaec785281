#pragma once
// Our stand-in for the analytics client: events by name, recorded in the
// journal (and logged at information level), and the dependency check a
// client runs before it is used.
//
// The check is asynchronous, as the real one is: CheckAndFixDependencies
// hands back a pending check that the services answer at the start of the
// next frame, always with "available" (nothing here can be missing).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventJournal;

struct DependencyCheck {
    bool done = false;
    std::string status;  // "available" once done
};

class AnalyticsService {
public:
    AnalyticsService(std::string name, EventJournal& journal) : name_(std::move(name)), journal_(journal) {}

    void LogEvent(std::string_view name);
    std::shared_ptr<const DependencyCheck> CheckAndFixDependencies();
    // Answers the checks asked for before this call (the services call it
    // once a frame, before anything of the frame runs).
    void AnswerChecks();

    const std::string& Name() const { return name_; }

private:
    std::string name_;
    EventJournal& journal_;
    std::vector<std::shared_ptr<DependencyCheck>> pending_;
};

}  // namespace engine
