#pragma once
#include <map>
#include <string>

#include "engine/core/Template.h"

namespace content {

struct BonusAsset {
    engine::TemplateRef prefab;
    int unitsCount = 0;
};
using BonusTable = std::map<std::string, BonusAsset>;

// bonuses.json: { "<name>": { "unitsCount": 0..15, "trigger": collider,
//   "labelPosition": [x,y,z], "labelHeight": h, "parts": [...] } }
// The label always reads "+N" for the bonus's own count.
BonusTable LoadBonuses(const std::string& root);

}  // namespace content
