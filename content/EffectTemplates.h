#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/presentation/EffectSettings.h"

namespace content {

struct EffectTables {
    std::vector<game::EffectSettings> effectsSettings;  // one entry per type, Poof first
    engine::TemplateRef trailPrefab;
};

// effects.json:
//   "effects": { "Poof"|"Happy"|"Death"|"Soul": [ { "name", "lifetime"
//     (seconds, default 2), "parts": [...] } ] }  every type, Poof with at
//     least two variants;
//   "trail": { "frameCount": n, "parts": [...] }  the shot trail.
// Every effect removes itself lifetime seconds after it is built.
EffectTables LoadEffects(const std::string& root);

}  // namespace content
