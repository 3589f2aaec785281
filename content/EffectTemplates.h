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
//     (seconds, default 2), "parts": [...], "bursts": [...] } ] }  every type,
//     Poof with at least two variants; each variant shows parts, bursts or
//     both;
//   "trail": { "frameCount": n, "parts": [...] }  the shot trail.
// A burst (engine::ParticleBurst on a child object "Burst<i>"):
//   { "colour": "#RRGGBB", "count": 1..200, "speed": m/s, "size": m,
//     "lifetime": s (at most the effect's), "gravity": m/s^2 (default 0,
//     negative rises), "spread": degrees off up (default 180), "drag": 1/s
//     (default 2), "glow": 0..1 (default 0.5), "shape": "box|sphere|capsule|
//     cylinder" (default sphere), "position": [x,y,z] (default 0) }
// Every effect removes itself lifetime seconds after it is built.
EffectTables LoadEffects(const std::string& root);

}  // namespace content
