#include "content/EffectTemplates.h"

#include "content/AssetFiles.h"
#include "content/PartBuilder.h"
#include "content/PartReader.h"
#include "engine/core/Object.h"
#include "game/battle/BulletTrail.h"
#include "game/presentation/TimedSelfDestroy.h"

namespace content {

namespace {
const std::vector<std::string> kTypes = {"Poof", "Happy", "Death", "Soul"};
constexpr std::size_t kLeastPoofVariants = 2;

std::vector<PartDesc> ReadVisual(JsonReader& r) {
    auto parts = ReadParts(r, "parts", PartRules{});
    if (parts.empty()) r.Fail("parts", "an effect needs something to show");
    for (auto& p : parts) ResolveRoles(p, {}, r.File(), r.Entry());
    return parts;
}
}  // namespace

EffectTables LoadEffects(const std::string& root) {
    const std::string file = "effects.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "effects");
    EffectTables out;
    JsonReader types(top.Object("effects"), file, "effects");
    for (std::size_t t = 0; t < kTypes.size(); ++t) {
        const Json& variants = types.Array(kTypes[t]);
        if (variants.empty() || (t == 0 && variants.size() < kLeastPoofVariants))
            types.Fail(kTypes[t], variants,
                       t == 0 ? "Poof needs at least two variants" : "every effect type needs a variant");
        game::EffectSettings settings;
        settings.effectsType = static_cast<game::EffectsType>(t);
        for (std::size_t i = 0; i < variants.size(); ++i) {
            JsonReader r(variants[i], file, kTypes[t] + "[" + std::to_string(i) + "]");
            const std::string name = r.String("name");
            const float lifetime = r.OptFloat("lifetime", 0.1f, 2.f).value_or(2.f);
            auto parts = ReadVisual(r);
            r.Done();
            settings.effectsPrefabs.push_back(engine::MakeTemplate("Effect_" + name, [parts, lifetime](engine::Object& o) {
                o.AddComponent<game::TimedSelfDestroy>().lifetime = lifetime;
                BuildParts(o, parts);
            }));
        }
        out.effectsSettings.push_back(std::move(settings));
    }
    types.Done();

    JsonReader trail(top.Object("trail"), file, "trail");
    const int frameCount = trail.Int("frameCount", 0, 600);
    auto parts = ReadVisual(trail);
    trail.Done();
    out.trailPrefab = engine::MakeTemplate("BulletTrail", [parts, frameCount](engine::Object& o) {
        o.AddComponent<game::BulletTrail>().frameCount = frameCount;
        BuildParts(o, parts);
    });
    top.Done();
    return out;
}

}  // namespace content
