#pragma once
// Adds the services layer to a scene. A shared shell is kept alive by the
// layer for as long as the scene lives.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/AdNetworkConfig.h"
#include "engine/services/Services.h"
#include "engine/services/SystemShell.h"

namespace engine {

namespace detail {
// Forwards to a shell that others hold too (the program's, a test's fake).
class SharedShell : public SystemShell {
public:
    explicit SharedShell(std::shared_ptr<SystemShell> s) : shell_(std::move(s)) {}
    bool SetClipboardText(const std::string& text) override { return shell_->SetClipboardText(text); }
    std::string ClipboardText() const override { return shell_->ClipboardText(); }
    bool OpenUrl(const std::string& url) override { return shell_->OpenUrl(url); }

private:
    std::shared_ptr<SystemShell> shell_;
};
}  // namespace detail

inline Services& AddServices(Scene& scene, const std::string& eventsPath, const AdNetworkConfig& ads,
                             const std::shared_ptr<SystemShell>& shell) {
    return scene.AddSystem<Services>(eventsPath, ads,
                                     shell ? std::make_unique<detail::SharedShell>(shell) : nullptr);
}

}  // namespace engine
