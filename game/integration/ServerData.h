#pragma once
// The remote settings record, as the server sends it: a JSON object whose
// keys are these field names, spelled exactly so. An absent key leaves its
// field at the default (empty, 0).
#include <string>

#include "engine/services/SecretString.h"

namespace game {

struct ServerData {
    engine::SecretString SingularAPIKey;
    engine::SecretString SingularSecretKey;
    int Time = 0;
    int SingularAdCount = 0;
    int TenjinTime = 0;
    int TenjinAdCount = 0;
    engine::SecretString TenjinId;
    int AdjustTime = 0;
    int AdjustAdCount = 0;
    engine::SecretString AdjustId;
    int Sandbox = 0;
    engine::SecretString KochavaId;
    int KochavaTime = 0;
    int KochavaAdCount = 0;
    std::string URL;
    int TestingCount = 0;
    int TestingTime = 0;
};

}  // namespace game
