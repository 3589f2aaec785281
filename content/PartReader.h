#pragma once
// Reading parts (see PartDesc.h) from JSON. A part object:
//   { "name": "Blade",                        required
//     "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
//     "layer": "Trap", "tag": "...",
//     "look": { "shape": "box|sphere|capsule|cylinder", "size": [x,y,z],
//               "colour": "#RRGGBB" or a palette role name },
//     "collider": { "shape": "box|sphere|capsule", "size": [..], "radius": r,
//                   "height": h, "direction": "x|y|z", "center": [..],
//                   "trigger": bool, "enabled": bool },
//     "body": { "kinematic": bool, "gravity": bool, "mass": m, "angularDrag": 0..1 },
//     "text": { "text": "...", "colour": "#RRGGBB", "height": h },
//     "sensor": { "follow": "PartName" },     trap templates only
//     "motion": { "kind": "spin|swing|slide", "axis": [..], "speed": deg/s,
//                 "amplitude": a, "period": s, "phase": f },  trap templates only
//     "children": [ parts ] }
#include <map>
#include <string>
#include <vector>

#include "content/JsonReader.h"
#include "content/PartDesc.h"

namespace content {

struct PartRules {
    bool trapRoles = false;  // sensor and motion allowed
};

// Colour names a template resolves look roles with.
using Palette = std::map<std::string, engine::Vec3>;

engine::Vec3 ReadColour(JsonReader& r, const std::string& field);
std::optional<engine::Vec3> OptColour(JsonReader& r, const std::string& field);

// Reads the part fields of r into out, leaving r open for the caller's own
// fields (the caller calls r.Done()).
void ReadPartFields(JsonReader& r, PartDesc& out, const PartRules& rules);
PartDesc ReadPart(const Json& j, const std::string& file, const std::string& entry, const PartRules& rules);
std::vector<PartDesc> ReadParts(JsonReader& r, const std::string& field, const PartRules& rules);
ColliderDesc ReadCollider(const Json& j, const std::string& file, const std::string& entry);
LookDesc ReadLook(const Json& j, const std::string& file, const std::string& entry);
Palette ReadPalette(JsonReader& r, const std::string& field);

// Replaces every look role in part (and below) by its palette colour;
// AssetError naming file, entry and the role when the palette lacks it.
void ResolveRoles(PartDesc& part, const Palette& palette, const std::string& file, const std::string& entry);

}  // namespace content
