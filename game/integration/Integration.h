#pragma once
// The attribution registration and the milestone events.
//
// One per world, kept across scene loads (a later copy destroys its own
// object when created). The reports go to the engine's services layer; a
// world without it reports to nobody, and the stored decisions, flags and
// counters still move.
//
// Registration, once per install and service (Initialized, run by the
// remote settings once they were applied): one reading s of the local
// clock's seconds serves all four services; a service still "FirstTime" is
// "Registered" when s <= its window, else "NotRegistered". A decision once
// taken is never revisited ("<name> Not opening first time").
//
// Starting (InitSDK, at registration and at every closed interstitial): a
// registered service starts when the closed-ad count equals its threshold,
// exactly; a count that went past it leaves it unstarted for good. The
// services are tested in the order Kochava, Singular, Tenjin, Adjust.
// StartSDK (each later app start, after Initialized) starts again the
// services whose start flag is 1; the services layer records one start per
// run, so a service started by both in one run is recorded once.
//
// Milestones: the level milestones take their thresholds from
// SingularTriggerLevelReached, the session ones from
// kochavaTriggerSessionReached. Each is sent once per install; every
// milestone passed is sent in one call. An index past the end of a name list
// (the assets refuse such settings, but a world built in code can have them)
// is skipped with a warning.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/flow/ProgressKeys.h"
#include "game/integration/APIData.h"

namespace engine {
class Services;
}

namespace game {

class Integration : public engine::Component {
public:
    static Integration* instance(engine::Scene& world);

    std::shared_ptr<APIData> apiData;
    std::string SingularKey{keys::Singular.name};
    std::string KochavaKey{keys::Kochava.name};
    std::string TenjinKey{keys::Tenjin.name};
    std::string AdjustKey{keys::Adjust.name};
    std::string FirstTime = "FirstTime";
    std::string Registered = "Registered";
    std::string NotRegistered = "NotRegistered";
    std::string SingularRegInit{keys::SingularRegInit.name};
    std::string KochavaRegInit{keys::KochavaRegInit.name};
    std::string TenjinRegInit{keys::TenjinRegInit.name};
    std::string AdjustRegInit{keys::AdjustRegInit.name};
    // The Tenjin client was obtained in this run (the layer holds it).
    bool tenjinInstance = false;

    void Initialized();
    void StartSDK();
    void InitSDK();
    void AdcountImpression(int addcount);
    void OnLevelReached(int levelNumber);
    void OnSessionReached(int sessionNumber);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Services* Layer() const;
    void Decide(const std::string& key, const char* name, const char* tag, int window, int adCount,
                int seconds);
    void StartKochava();
    void StartSingular();
    void StartTenjin();
    void StartAdjust();
    // Name i of a milestone list, or null with a warning when it has none.
    const std::string* NameAt(const std::vector<std::string>& names, const char* list, std::size_t i) const;
};

}  // namespace game
