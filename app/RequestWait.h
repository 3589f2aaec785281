#pragma once
// The script's `wait-requests`: frames pass while the game's network work is
// pending (the remote settings download not yet ended, or any transfer on
// the HttpClient). Bounded in wall-clock time by the request timeout and a
// margin, so a script can never hang on it; a headless run sleeps a
// millisecond a frame meanwhile instead of spinning.
#include <chrono>
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

bool RequestsPending(engine::Scene& scene);

class RequestWait {
public:
    explicit RequestWait(std::string where);
    // True: let one more frame pass.
    bool Step(const std::function<bool()>& pending);

private:
    std::chrono::steady_clock::time_point deadline_;
    std::string where_;
};

}  // namespace app
