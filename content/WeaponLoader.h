#pragma once
#include <map>
#include <string>

#include "game/squad/SecondaryEquipmentSettings.h"
#include "game/squad/WeaponSettings.h"

namespace content {

using WeaponTable = std::map<std::string, game::WeaponSettingsRef>;
using EquipmentTable = std::map<std::string, game::SecondaryEquipmentSettingsRef>;

// weapons.json: { "<name>": { "weaponType": "Melee|Pistol|Shotgun|Automatic",
//   "damage", "maxAttackDistance", "attackFrequency", "hitProbability" (0..100),
//   "localPosition", "localEuler", "parts": [...] (optional: no visible weapon) } }
WeaponTable LoadWeapons(const std::string& root);
// equipment.json: { "<name>": { "type": "LeftHandEquipment|Bike",
//   "localPosition", "localEuler", "parts": [...] } }
EquipmentTable LoadEquipment(const std::string& root);

}  // namespace content
