#pragma once
// The analytics, attribution and ads settings. One instance per world, made
// from the editor values in the assets the first time it is asked for and
// kept across scene loads; the remote settings overwrite the "remote" fields
// in memory only (nothing here is ever stored or written out). Until the
// download completes the editor values stand.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/SecretString.h"

namespace engine {
class Scene;
}

namespace game {

struct APIData {
    bool isAdEnabled = false;
    int SingularTime = 0;                    // remote ("Time")
    int SingularAdCount = 0;                 // remote
    engine::SecretString SingularAPIKey;     // remote, credential
    engine::SecretString SingularSecretKey;  // remote, credential
    int TenjinTime = 0;                      // remote
    int TenjinAdCount = 0;                   // remote
    engine::SecretString TenjinId;           // remote, credential
    int KochavaTime = 0;                     // remote
    int KochavaAdCount = 0;                  // remote
    engine::SecretString KochavaId;          // remote, credential
    int AdjustTime = 0;                      // remote
    int AdjustAdCount = 0;                   // remote
    engine::SecretString AdjustId;           // remote, credential
    int Sandbox = 0;                         // remote; 0: production
    int TestingTime = 0;                     // remote
    int TestingAdCount = 0;                  // remote ("TestingCount")
    std::vector<int> kochavaTriggerLevelReached;
    std::vector<std::string> kochavaTriggerLevelReachedEventname;
    std::vector<int> SingularTriggerLevelReached;
    std::vector<std::string> SingularTriggerLevelReachedEventname;
    std::vector<int> FirebaseTriggeredLevelReached;
    std::vector<std::string> FirebaseTriggeredLevelReachedEventname;
    std::vector<int> AdjustTriggeredLevelReached;
    std::vector<std::string> AdjustTriggeredLevelReachedEventname;
    std::vector<int> TenjinTriggeredLevelReached;
    std::vector<std::string> TenjinTriggeredLevelReachedEventname;
    std::vector<int> SingularTriggerSessionReached;
    std::vector<std::string> SingularTriggerSessionReachedEventname;
    std::vector<int> kochavaTriggerSessionReached;
    std::vector<std::string> kochavaTriggerSessionReachedEventname;
    std::vector<int> FirebaseTriggeredSessionReached;
    std::vector<std::string> FirebaseTriggeredSessionReachedEventname;
    std::vector<int> AdjustTriggeredSessionReached;
    std::vector<std::string> AdjustTriggeredSessionReachedEventname;
    std::vector<int> TenjinSessionLevelReached;
    std::vector<std::string> TenjinTriggeredSessionReachedEventname;
    std::vector<int> AdCount;
    std::vector<std::string> AdCountEventName;
    std::string interstitialAndroidAdID;
    std::string rewardedAndroidAdID;
    std::string appOpenAndroidAdID;
    std::string shareURL;  // remote ("URL")

    // The world's instance, made from editorValues on the first call; later
    // calls return it unchanged (editorValues is then ignored).
    static std::shared_ptr<APIData> Shared(engine::Scene& world, const APIData& editorValues);
    // The world's instance, or null before the first call above.
    static std::shared_ptr<APIData> Shared(engine::Scene& world);
};

}  // namespace game
