/*
 * Turns each entry of bonuses.json into a template and its unit count. LoadBonuses reads and
 * checks an entry into a BonusData, and BuildBonus later makes an object from that data, so file
 * errors show up at load and not when a bonus is placed.
 */
#include "content/BonusTemplates.h"

#include "content/AssetFiles.h"
#include "content/PartBuilder.h"
#include "content/PartReader.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshLook.h"
#include "engine/render/TextLook.h"
#include "game/course/BonusRefs.h"

namespace content {

namespace {
constexpr int kMostUnitsPerBonus = 15;

struct BonusData {
    int unitsCount = 0;
    ColliderDesc trigger;
    engine::Vec3 labelPosition{0.f};
    float labelHeight = 1.f;
    std::vector<PartDesc> parts;
};

void BuildBonus(engine::Object& root, const BonusData& d) {
    root.SetLayer(engine::PhysicsLayers::kBonus);
    auto& refs = root.AddComponent<game::BonusRefs>();
    refs.unitsCount = d.unitsCount;
    AddCollider(root, d.trigger);
    BuildParts(root, d.parts);
    engine::Object& label = root.AddChild("Label");
    // The label takes the root's layer, so SetLayer on the root has to come before this.
    label.SetLayer(root.Layer());
    label.SetLocalPosition(d.labelPosition);
    auto& text = label.AddComponent<engine::TextLook>();
    text.text = "+" + std::to_string(d.unitsCount);
    text.height = d.labelHeight;
    refs.countText = &text;
    // Takes the first MeshLook found in the tree, so the parts must be built before this line.
    // LoadBonuses refuses an empty part list.
    refs.spriteRenderer = root.GetComponentInChildren<engine::MeshLook>(true);
}
}  // namespace

BonusTable LoadBonuses(const std::string& root) {
    const std::string file = "bonuses.json";
    const Json doc = LoadObjectFile(root, file);
    BonusTable table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        BonusData d;
        d.unitsCount = r.Int("unitsCount", 0, kMostUnitsPerBonus);
        d.trigger = ReadCollider(r.Object("trigger"), file, it.key() + ".trigger");
        if (!d.trigger.trigger) r.Fail("trigger", "a bonus's volume must be a trigger (\"trigger\": true)");
        d.labelPosition = r.OptVec3("labelPosition").value_or(engine::Vec3(0.f, 2.f, 0.f));
        d.labelHeight = r.OptFloat("labelHeight", 0.05f, 20.f).value_or(1.f);
        d.parts = ReadParts(r, "parts", PartRules{});
        // Bonuses have no palette of their own, so the colour roles are resolved against an empty
        // one.
        for (auto& p : d.parts) ResolveRoles(p, {}, file, it.key());
        if (d.parts.empty()) r.Fail("parts", "a bonus needs a visible gate");
        r.Done();
        // The lambda captures d by copy, because the loop's own d is gone when the template is
        // used. The count is also kept beside the template, so it can be read without building the
        // bonus: 7 there goes with the label "+7".
        table[it.key()] = BonusAsset{
            engine::MakeTemplate("Bonus_" + it.key(), [d](engine::Object& o) { BuildBonus(o, d); }),
            d.unitsCount};
    }
    return table;
}

}  // namespace content
