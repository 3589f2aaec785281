#pragma once
// A component that writes every lifecycle step it receives into a shared
// journal ("name.step"), with optional hooks to act inside a step. Tests read
// the journal back to check what ran, and in which order.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    void Clear() { lines.clear(); }
    // The names that logged `step`, in order ("a.enabled" -> "a" for "enabled").
    std::vector<std::string> Who(std::string_view step) const {
        std::vector<std::string> out;
        const std::string suffix = "." + std::string(step);
        for (const auto& l : lines)
            if (l.size() > suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(l.substr(0, l.size() - suffix.size()));
        return out;
    }
    // Lines that start with `name.`.
    std::vector<std::string> Of(std::string_view name) const {
        std::vector<std::string> out;
        const std::string prefix = std::string(name) + ".";
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    int IndexOf(std::string_view line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

class Probe : public engine::Component {
public:
    using Hook = std::function<void(Probe&)>;

    Probe(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void Log(std::string_view step) { journal_->Add(name_ + "." + std::string(step)); }

    void OnCreated() override { Run("created", onCreated); }
    void OnEnabled() override { Run("enabled", onEnabled); }
    void OnFirstFrame() override {
        firstFrameAt = GetScene().GetTime().frameCount;
        Run("first", onFirstFrame);
    }
    void OnUpdate() override {
        ++updates;
        Run("update", onUpdate);
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        Run("late", onLateUpdate);
    }
    void OnDisabled() override { Run("disabled", onDisabled); }
    void OnDestroyed() override { Run("destroyed", onDestroyed); }
    void OnApplicationQuit() override { Log("quit"); }

    Hook onCreated, onEnabled, onFirstFrame, onUpdate, onLateUpdate, onDisabled, onDestroyed;
    int updates = 0;
    int lateUpdates = 0;
    std::uint64_t firstFrameAt = 0;

private:
    void Run(std::string_view step, const Hook& hook) {
        Log(step);
        if (hook) hook(*this);
    }
    Journal* journal_;
    std::string name_;
};

// An engine system that logs each frame hook it receives as "system.<hook>".
class JournalSystem : public engine::EngineSystem {
public:
    explicit JournalSystem(Journal& journal) : journal_(&journal) {}
    void OnInput(engine::Scene&) override { journal_->Add("system.input"); }
    void OnPhysics(engine::Scene&, float) override { journal_->Add("system.physics"); }
    void OnAfterUpdate(engine::Scene&, float) override { journal_->Add("system.afterUpdate"); }
    void OnRender(engine::Scene&) override { journal_->Add("system.render"); }

private:
    Journal* journal_;
};

}  // namespace testing_support
