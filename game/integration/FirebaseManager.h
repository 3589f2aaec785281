#pragma once
// Prepares the analytics client at start-up: on its first frame it asks the
// client to check its dependencies; when the answer is "available" (the
// next frame) it logs the client's standard login event. Any other answer:
// nothing. One per world, kept across scene loads.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class FirebaseManager : public engine::Component {
public:
    static FirebaseManager* instance(engine::Scene& world);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine CheckDependencies();
};

}  // namespace game
