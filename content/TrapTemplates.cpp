/*
 * Turns each entry of the trap file into a template whose build callback keeps its own copy of the
 * parsed data. The loader checks the entry as a whole (sensors, motion, follow names) before it
 * makes the template, so a bad entry fails at load and not when a level is built. Building then
 * walks the part tree depth first and links sensors to the parts they follow in a second step,
 * once the whole tree exists.
 */
#include "content/TrapTemplates.h"

#include <set>

#include "content/AssetFiles.h"
#include "content/PartBuilder.h"
#include "content/PartReader.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RigidBody.h"
#include "game/course/TrapMotion.h"
#include "game/course/TrapRefs.h"
#include "game/course/TrappsCollisionTriggerCatcher.h"

namespace content {

namespace {
struct TrapData {
    std::string name;
    bool animator = true;
    std::vector<PartDesc> parts;
};

struct PendingSensor {
    game::TrappsCollisionTriggerCatcher* sensor;
    std::string follow;
};

// Builds one part and then calls itself for the children with the new object as their parent, so
// the object tree has the same shape as the part tree.
void BuildTrapPart(engine::Object& parent, const PartDesc& desc, game::TrapRefs& trap,
                   std::vector<PendingSensor>& sensors) {
    // BuildPart is given a copy without children, because the loop at the end builds them. Left
    // in, they would also be handed to BuildPart, which is not told about the trap or the sensor
    // list.
    PartDesc own = desc;
    own.children.clear();
    engine::Object& o = BuildPart(parent, own);
    if (desc.motion) {
        auto& m = o.AddComponent<game::TrapMotion>();
        m.kind = desc.motion->kind;
        m.axis = desc.motion->axis;
        m.speed = desc.motion->speed;
        m.amplitude = desc.motion->amplitude;
        m.period = desc.motion->period;
        m.phase = desc.motion->phase;
    }
    if (desc.sensor) {
        auto& s = o.AddComponent<game::TrappsCollisionTriggerCatcher>();
        s.trap = &trap;
        // A sensor with no follow name gets neither a rigidBody nor a parent here. With a name,
        // the parent is left for BuildTrap to fill in, since the part it names may come later in
        // the tree.
        if (!desc.sensor->follow.empty()) {
            s.rigidBody = o.GetComponent<engine::RigidBody>();
            sensors.push_back({&s, desc.sensor->follow});
        }
    }
    for (const auto& c : desc.children) BuildTrapPart(o, c, trap, sensors);
}

void BuildTrap(engine::Object& root, const TrapData& d) {
    root.SetLayer(engine::PhysicsLayers::kTrap);
    auto& refs = root.AddComponent<game::TrapRefs>();
    if (d.animator) {
        auto& animator = root.AddComponent<engine::Animator>();
        // The trap stands still until the run switches its animation on.
        animator.SetEnabled(false);
        refs.animator = &animator;
    }
    std::vector<PendingSensor> sensors;
    for (const auto& p : d.parts) BuildTrapPart(root, p, refs, sensors);
    // This must come after the loop above: a first part may follow the last one, which
    // FindDescendant could not find any earlier.
    for (const auto& s : sensors) s.sensor->parent = root.FindDescendant(s.follow);
}

// Adds to the caller's totals through the references, so nested parts count just like top-level
// ones.
void Collect(const std::vector<PartDesc>& parts, std::set<std::string>& names, int& sensors, int& motions,
             std::vector<std::pair<std::string, std::string>>& follows) {
    for (const auto& p : parts) {
        names.insert(p.name);
        if (p.sensor) {
            ++sensors;
            if (!p.sensor->follow.empty()) follows.emplace_back(p.name, p.sensor->follow);
        }
        if (p.motion) ++motions;
        Collect(p.children, names, sensors, motions, follows);
    }
}
}  // namespace

TemplateTable LoadTraps(const std::string& root) {
    const std::string file = "traps.json";
    const Json doc = LoadObjectFile(root, file);
    TemplateTable table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        TrapData d;
        d.name = it.key();
        d.animator = r.OptBool("animator").value_or(true);
        d.parts = ReadParts(r, "parts", PartRules{true});
        for (auto& p : d.parts) ResolveRoles(p, {}, file, d.name);
        r.Done();
        std::set<std::string> names;
        int sensors = 0, motions = 0;
        std::vector<std::pair<std::string, std::string>> follows;
        Collect(d.parts, names, sensors, motions, follows);
        if (sensors == 0) r.Fail("parts", "a trap needs at least one part with a \"sensor\"");
        if (motions > 0 && !d.animator)
            r.Fail("animator", Json(false), "moving parts need the trap's animator");
        // A sensor part "Net" that follows "Arm" passes if some part is named "Arm"; following
        // "Net" itself or an unknown name fails. Sensors without a follow name are not in this
        // list.
        for (const auto& [sensor, follow] : follows)
            if (!names.count(follow) || follow == sensor)
                throw AssetError(file, d.name + "/" + sensor + ".sensor", "follow", Json(follow).dump(),
                                 "no other part of this trap has that name");
        // The callback captures d by value, since d ends with this turn of the loop while the
        // template is kept in the table.
        table[d.name] = engine::MakeTemplate("Trap_" + d.name, [d](engine::Object& o) { BuildTrap(o, d); });
    }
    return table;
}

}  // namespace content
