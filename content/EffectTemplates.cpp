/*
 * Reads effects.json into an EffectTables: a list of variant templates for each effect type, and
 * one template for the shot trail. LoadEffects does the reading and checking up front and turns
 * each entry into plain part and burst descriptions. The lambdas given to MakeTemplate then only
 * replay those descriptions onto an object, through BuildParts and BuildBursts, without touching
 * JSON again. They capture by value because the locals they use end with the loading loop or
 * function.
 */
#include "content/EffectTemplates.h"

#include "content/AssetFiles.h"
#include "content/PartBuilder.h"
#include "content/PartReader.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleBurst.h"
#include "game/battle/BulletTrail.h"
#include "game/presentation/TimedSelfDestroy.h"

namespace content {

namespace {
// The order is part of the contract: the index is cast to game::EffectsType, and index 0 gets the
// Poof rule in LoadEffects. A new type must take the same place here as in the enum.
const std::vector<std::string> kTypes = {"Poof", "Happy", "Death", "Soul"};
// The failure message in LoadEffects spells this number out in words, so change both together.
constexpr std::size_t kLeastPoofVariants = 2;
constexpr float kDefaultLifetime = 2.f;

// One checked burst entry, copied into the template's lambda. ReadBurst repeats the defaults of
// gravity, spread, drag and glow in its value_or calls, so change them in both places; only the
// default shape is taken from here.
struct BurstDesc {
    engine::Vec3 position{0.f};
    engine::Vec3 colour{1.f};
    int count = 0;
    float speed = 0.f, size = 0.f, lifetime = 0.f, gravity = 0.f, spread = 180.f, drag = 2.f, glow = 0.5f;
    engine::MeshLook::Shape shape = engine::MeshLook::Shape::Sphere;
};

// For a visual made of parts alone, as the trail is. Effect variants don't use it, since they may
// leave out parts when they have bursts.
std::vector<PartDesc> ReadVisual(JsonReader& r) {
    auto parts = ReadParts(r, "parts", PartRules{});
    if (parts.empty()) r.Fail("parts", "an effect needs something to show");
    for (auto& p : parts) ResolveRoles(p, {}, r.File(), r.Entry());
    return parts;
}

// A burst must be over before its effect removes itself, or it is cut off.
BurstDesc ReadBurst(const Json& j, const std::string& file, const std::string& entry, float effectLifetime) {
    JsonReader r(j, file, entry);
    BurstDesc b;
    b.position = r.OptVec3("position").value_or(engine::Vec3(0.f));
    b.colour = ReadColour(r, "colour");
    b.count = r.Int("count", 1, 200);
    b.speed = r.Float("speed", 0.f, 30.f);
    b.size = r.Float("size", 0.01f, 3.f);
    b.lifetime = r.Float("lifetime", 0.05f, 10.f);
    // The small slack keeps float rounding from refusing equal times: in an effect of 1.5 s a
    // burst of 1.5 s passes, while one of 1.6 s exceeds 1.5001 and fails.
    if (b.lifetime > effectLifetime + 1e-4f)
        r.Fail("lifetime", Json(b.lifetime),
               "a burst must end within its effect's lifetime (" + Json(effectLifetime).dump() + " s)");
    b.gravity = r.OptFloat("gravity", -50.f, 50.f).value_or(0.f);
    b.spread = r.OptFloat("spread", 0.f, 180.f).value_or(180.f);
    b.drag = r.OptFloat("drag", 0.f, 20.f).value_or(2.f);
    b.glow = r.OptFloat("glow", 0.f, 1.f).value_or(0.5f);
    // OptEnum's result is cast straight to Shape, so these names must stand in the enum's order.
    b.shape = static_cast<engine::MeshLook::Shape>(
        r.OptEnum("shape", {"box", "sphere", "capsule", "cylinder"}).value_or(static_cast<int>(b.shape)));
    r.Done();
    return b;
}

// A missing "bursts" gives an empty list, which is valid as long as the variant has parts. The
// index goes into the entry name, such as "Poof[0].bursts[1]", so that a failure points at the
// exact burst.
std::vector<BurstDesc> ReadBursts(JsonReader& r, float effectLifetime) {
    std::vector<BurstDesc> out;
    if (const Json* arr = r.OptArray("bursts"))
        for (std::size_t i = 0; i < arr->size(); ++i)
            out.push_back(ReadBurst((*arr)[i], r.File(), r.Entry() + ".bursts[" + std::to_string(i) + "]",
                                    effectLifetime));
    return out;
}

// Each burst gets a child object of its own, so its position can be offset without moving the
// effect's parts. Seeds come from the index alone (1, 2, 3 and so on), so a template sets the same
// seeds each time it is built.
void BuildBursts(engine::Object& o, const std::vector<BurstDesc>& bursts) {
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const BurstDesc& d = bursts[i];
        engine::Object& child = o.AddChild("Burst" + std::to_string(i));
        child.SetLocalPosition(d.position);
        auto& b = child.AddComponent<engine::ParticleBurst>();
        b.colour = d.colour;
        b.count = d.count;
        b.speed = d.speed;
        b.size = d.size;
        b.lifetime = d.lifetime;
        b.gravity = d.gravity;
        b.spread = d.spread;
        b.drag = d.drag;
        b.glow = d.glow;
        b.shape = d.shape;
        // Bursts of one effect look different from each other.
        b.seed = static_cast<std::uint32_t>(i + 1);
    }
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
        // A single Poof variant is refused (1 < 2), while a single Happy variant is enough.
        if (variants.empty() || (t == 0 && variants.size() < kLeastPoofVariants))
            types.Fail(kTypes[t], variants,
                       t == 0 ? "Poof needs at least two variants" : "every effect type needs a variant");
        // Made anew for each type, so that no prefabs carry over from the type before; the
        // finished value is moved into the result below.
        game::EffectSettings settings;
        settings.effectsType = static_cast<game::EffectsType>(t);
        for (std::size_t i = 0; i < variants.size(); ++i) {
            JsonReader r(variants[i], file, kTypes[t] + "[" + std::to_string(i) + "]");
            const std::string name = r.String("name");
            // Must be read before the bursts, which are checked against it.
            const float lifetime = r.OptFloat("lifetime", 0.1f, 2.f).value_or(kDefaultLifetime);
            const auto bursts = ReadBursts(r, lifetime);
            auto parts = ReadParts(r, "parts", PartRules{});
            if (parts.empty() && bursts.empty()) r.Fail("parts", "an effect needs parts or bursts to show");
            for (auto& p : parts) ResolveRoles(p, {}, r.File(), r.Entry());
            r.Done();
            settings.effectsPrefabs.push_back(
                engine::MakeTemplate("Effect_" + name, [parts, bursts, lifetime](engine::Object& o) {
                    o.AddComponent<game::TimedSelfDestroy>().lifetime = lifetime;
                    BuildParts(o, parts);
                    BuildBursts(o, bursts);
                }));
        }
        out.effectsSettings.push_back(std::move(settings));
    }
    types.Done();

    JsonReader trail(top.Object("trail"), file, "trail");
    const int frameCount = trail.Int("frameCount", 0, 600);
    auto parts = ReadVisual(trail);
    trail.Done();
    // Unlike the effect variants, the trail gets no TimedSelfDestroy here; its length is given to
    // BulletTrail as a frame count.
    out.trailPrefab = engine::MakeTemplate("BulletTrail", [parts, frameCount](engine::Object& o) {
        o.AddComponent<game::BulletTrail>().frameCount = frameCount;
        BuildParts(o, parts);
    });
    top.Done();
    return out;
}

}  // namespace content
