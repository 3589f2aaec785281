/*
 * Loads the unit bodies and turns each into a template that can build the unit later without the
 * file. The loader reads the shared palette and marks first, then walks the bodies in tier order,
 * merging the shared data with each entry's own and looking up its weapon and equipment by name.
 * BuildUnit later creates the components and child objects from that stored data and ends by
 * recording them in CharacterRefs.
 */
#include "content/UnitTemplates.h"

#include "content/AssetFiles.h"
#include "content/CharacterBody.h"
#include "content/NamedLookup.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DrawLift.h"
#include "engine/render/TextLook.h"
#include "game/presentation/CarryLift.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/ObjectTapCatcher.h"
#include "game/squad/TierLabelSwitch.h"

namespace content {

namespace {
// Unit bodies are modelled facing +z; turned half a turn they face the
// root's -z, which the squad's rules point back along the path.
constexpr float kUnitBodyYaw = 180.f;

// Holds all that BuildUnit needs, copied into the template's callback, so building does not depend
// on the JSON document or the loader's tables.
struct UnitData {
    std::string name;
    game::EnumCharacterType tier = game::EnumCharacterType::Tier_1;
    float health = 0.f;
    float groundOffset = 0.f;
    game::WeaponSettingsRef weapon;
    game::SecondaryEquipmentSettingsRef secondaryEquipment;
    CharacterLook look;
};

// CharacterRefs is added near the start but filled in at the very end, because it points to the
// collider, the body, the hands and the other pieces made in between. A new piece that it should
// point to has to be made before that last block.
void BuildUnit(engine::Object& root, const UnitData& d) {
    root.SetLayer(engine::PhysicsLayers::kCop);
    root.SetTag("Cop");
    // Standing on the board a unit faces the lobby camera (which looks toward
    // -z): its root is turned half a turn, the body facing the root's -z.
    // The run turns the root itself.
    root.SetLocalEuler({0.f, 180.f, 0.f});
    auto& refs = root.AddComponent<game::CharacterRefs>();
    const MovementBody movement = AddMovementBody(root, d.look);
    engine::RigidBody& body = movement.body;
    engine::CapsuleCollider& capsule = movement.capsule;
    // The skeleton's height is given before scaling, so the scale is applied here to get the
    // height the unit really stands at.
    const float height = d.look.skeleton.height * d.look.scale;
    // On the board the units must not push each other; the run makes it solid.
    capsule.SetTrigger(true);
    auto& tap = root.AddComponent<game::ObjectTapCatcher>();

    const BuiltBody built = BuildCharacterBody(root, d.look);
    engine::Object& bikePosition = root.AddChild("BikePosition");

    // The tier number floating over the unit on the board.
    engine::Object& label = root.AddChild("TierLabel");
    // The lift raises the body, so it counts towards the label too. A skeleton of height 1.8 at
    // scale 1.5 and lift 0.5 puts the number at 0.5 + 2.7 + 0.45 = 3.65 above the root.
    label.SetLocalPosition({0.f, d.look.lift + height + 0.45f, 0.f});
    auto& number = label.AddComponent<engine::TextLook>();
    // Tier values count from 0, so Tier_1 is shown as "1".
    number.text = std::to_string(static_cast<int>(d.tier) + 1);
    number.height = 0.42f;
    root.AddComponent<game::TierLabelSwitch>().label = &label;
    // Held on the board, the unit is drawn raised (for the eye only).
    root.AddComponent<engine::DrawLift>();
    root.AddComponent<game::CarryLift>().label = &number;

    refs.tapCatcher = &tap;
    refs.characterBodyGO = built.bodyGO;
    refs.animator = built.animator;
    refs.characterType = d.tier;
    refs.rigidBody = &body;
    refs.movingCollider = &capsule;
    refs.health = d.health;
    refs.groundOffset = d.groundOffset;
    refs.weapon = d.weapon;
    refs.leftHand = built.leftHand;
    refs.rightHAnd = built.rightHAnd;
    refs.bikePosition = &bikePosition;
    refs.secondaryEquipment = d.secondaryEquipment;
}
}  // namespace

// The position in the list is the tier: bodiesLevels[0] holds the Tier_1 template, and the checks
// below refuse a file whose order, count or health values do not fit that.
game::CharactersBodiesSettings LoadUnitBodies(const std::string& root, const SkeletonTable& skeletons,
                                              const WeaponTable& weapons, const EquipmentTable& equipment) {
    const std::string file = "bodies.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "bodies");
    const Palette shared = ReadPalette(top, "palette");
    const MarkTable marks = ReadMarks(top, "marks");
    const Json& list = top.Array("bodies");
    top.Done();
    if (list.size() != static_cast<std::size_t>(game::kTierCount))
        throw AssetError(file, "bodies", "bodies", std::to_string(list.size()) + " entries",
                         "expected one body per tier, " + std::to_string(game::kTierCount) + " in all");

    std::vector<std::string> tierNames;
    // The names stand in tier order, so the index that Enum returns for "Tier_3" is 2, which is
    // also the tier's value.
    for (int i = 0; i < game::kTierCount; ++i) tierNames.push_back("Tier_" + std::to_string(i + 1));

    game::CharactersBodiesSettings settings;
    float lastHealth = 0.f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The entry needs a label for error messages before its name has been read through the
        // reader. One that is not an object, or has no string name, is called by its place, such
        // as "bodies[3]".
        const std::string entry =
            list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string()
                ? list[i]["name"].get<std::string>()
                : "bodies[" + std::to_string(i) + "]";
        JsonReader r(list[i], file, entry);
        UnitData d;
        d.name = r.String("name");
        const int tier = r.Enum("tier", tierNames);
        // Entry 2 must say "Tier_3". Without this check two swapped entries would give units the
        // wrong tier, as the list is filled in file order.
        if (tier != static_cast<int>(i))
            r.Fail("tier", Json(tierNames[tier]), "entry " + std::to_string(i) + " must be " + tierNames[i]);
        d.tier = static_cast<game::EnumCharacterType>(tier);
        d.health = r.Float("health", 1.f, 1e6f);
        // Equal health fails as well: 100 after 100 is refused. The first entry passes because
        // lastHealth starts at 0 and health is at least 1.
        if (d.health <= lastHealth)
            r.Fail("health", Json(d.health), "must be above the tier below's " + Json(lastHealth).dump());
        lastHealth = d.health;
        d.groundOffset = r.Float("groundOffset", -10.f, 10.f);
        const std::string weapon = r.String("weapon");
        d.weapon = LookupNamed(weapons, r, "weapon", weapon, "weapons.json");
        if (auto eq = r.OptString("secondaryEquipment"))
            d.secondaryEquipment = LookupNamed(equipment, r, "secondaryEquipment", *eq, "equipment.json");
        // Each entry starts from a fresh copy of the shared palette, so an "accent" that one tier
        // overrides does not carry over to the next. Roles that are not overridden keep their
        // shared colour.
        Palette palette = shared;
        for (const auto& [k, v] : ReadPalette(r, "palette")) palette[k] = v;
        // This assigns the whole look, so scale, lift and yaw have to be set after it; set
        // earlier, they would be overwritten.
        d.look = ReadCharacterLook(r, skeletons, marks, palette);
        d.look.scale = r.OptFloat("scale", 0.1f, 10.f).value_or(1.f);
        d.look.lift = r.OptFloat("seatHeight", 0.f, 5.f).value_or(0.f);
        d.look.yaw = kUnitBodyYaw;
        r.Done();
        // The callback takes its own copy of d, which ends with this turn of the loop. Pushing in
        // loop order is what ties the index to the tier.
        settings.bodiesLevels.push_back(
            engine::MakeTemplate(d.name, [d](engine::Object& o) { BuildUnit(o, d); }));
    }
    return settings;
}

}  // namespace content
