#include "game/flow/_GameSettings.h"

namespace game {
_GameSettings* _GameSettings::instance = nullptr;
}
