/*
 * Loads weapons and secondary equipment into tables of shared settings keyed by name, which the
 * unit loader then looks up. Both loaders read the numbers and the placement first, then turn the
 * parts into a template for the visible object. They differ on an empty part list: a weapon may go
 * without a visible object, while equipment may not.
 */
#include "content/WeaponLoader.h"

#include "content/AssetFiles.h"
#include "content/PartBuilder.h"
#include "content/PartReader.h"
#include "engine/core/Object.h"
#include "game/course/BikeShaker.h"
#include "game/squad/EnumSecondaryEquipmentType.h"

namespace content {

namespace {
// The visible object: the parts under a fresh root. No parts, no template.
engine::TemplateRef PartsTemplate(const std::string& name, std::vector<PartDesc> parts) {
    // Null is the sign for a weapon that shows nothing, so code using weaponPrefab must expect it.
    // LoadEquipment refuses an empty list before it gets here.
    if (parts.empty()) return nullptr;
    for (auto& p : parts) ResolveRoles(p, {}, "", name);
    return engine::MakeTemplate(name, [parts](engine::Object& root) { BuildParts(root, parts); });
}

// A bike wobbles for its whole life.
engine::TemplateRef WithBikeShaker(const engine::TemplateRef& bike) {
    // Makes a new template under the same name that runs the bike's own build and then adds the
    // shaker to the same root. The callback holds on to the inner template, because it calls it at
    // each build.
    return engine::MakeTemplate(bike->name, [bike](engine::Object& root) {
        bike->build(root);
        root.AddComponent<game::BikeShaker>();
    });
}

std::vector<PartDesc> ReadResolvedParts(JsonReader& r) {
    auto parts = ReadParts(r, "parts", PartRules{});
    for (auto& p : parts) ResolveRoles(p, {}, r.File(), r.Entry());
    return parts;
}
}  // namespace

WeaponTable LoadWeapons(const std::string& root) {
    const std::string file = "weapons.json";
    const Json doc = LoadObjectFile(root, file);
    WeaponTable table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        auto w = std::make_shared<game::WeaponSettings>();
        w->name = it.key();
        // The index of the matched name is cast straight to the enum ("Shotgun" gives 2), so this
        // list must keep the order of EnumWeaponType.
        w->weaponType = static_cast<game::EnumWeaponType>(
            r.Enum("weaponType", {"Melee", "Pistol", "Shotgun", "Automatic"}));
        w->damage = r.Float("damage", 0.f, 1e6f);
        w->maxAttackDistance = r.Float("maxAttackDistance", 0.f, 1000.f);
        // The lower limit keeps the frequency above zero, so dividing by it is possible.
        w->attackFrequency = r.Float("attackFrequency", 0.01f, 60.f);
        w->hitProbability = r.Int("hitProbability", 0, 100);
        w->localPosition = r.OptVec3("localPosition").value_or(engine::Vec3(0.f));
        w->localEuler = r.OptVec3("localEuler").value_or(engine::Vec3(0.f));
        w->weaponPrefab = PartsTemplate("Weapon_" + w->name, ReadResolvedParts(r));
        r.Done();
        table[w->name] = std::move(w);
    }
    return table;
}

EquipmentTable LoadEquipment(const std::string& root) {
    const std::string file = "equipment.json";
    const Json doc = LoadObjectFile(root, file);
    EquipmentTable table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        auto e = std::make_shared<game::SecondaryEquipmentSettings>();
        e->name = it.key();
        // Kept as a plain index; the comparison with Bike below relies on these names standing in
        // the order of EnumSecondaryEquipmentType.
        e->type = r.Enum("type", {"LeftHandEquipment", "Bike"});
        e->localPosition = r.OptVec3("localPosition").value_or(engine::Vec3(0.f));
        e->localEuler = r.OptVec3("localEuler").value_or(engine::Vec3(0.f));
        auto parts = ReadResolvedParts(r);
        if (parts.empty()) r.Fail("parts", "equipment needs a visible object");
        e->equipmentPrefab = PartsTemplate("Equipment_" + e->name, std::move(parts));
        // This wraps the template made just above, so it has to follow it; left-hand equipment
        // keeps the plain one.
        if (e->type == static_cast<int>(game::EnumSecondaryEquipmentType::Bike))
            e->equipmentPrefab = WithBikeShaker(e->equipmentPrefab);
        r.Done();
        table[e->name] = std::move(e);
    }
    return table;
}

}  // namespace content
