/*
 * Reads props.json and turns each barrel and wagon entry into a template stored under its key.
 * LoadProps checks the values first, then gives a copy of them to a lambda that calls BuildBarrel
 * or BuildWagon on the template's root, so building needs no JSON. The two builders derive all
 * positions and sizes from those few values and hand the game components pointers to the parts
 * they work with.
 */
#include "content/PropTemplates.h"

#include "content/AssetFiles.h"
#include "content/PartReader.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshLook.h"
#include "game/battle/EnemyArrestVagonRef.h"
#include "game/course/BarrelDrumSpin.h"
#include "game/course/RollingBarrel.h"

namespace content {

namespace {
using Shape = engine::MeshLook::Shape;

const engine::Vec3 kChockColour{0.55f, 0.36f, 0.2f};

// length is measured along the drum's axis, which BuildBarrel lays across the rolling direction.
struct BarrelData {
    float speed = 4.f, radius = 0.5f, length = 1.2f;
    engine::Vec3 colour{1.f}, bandColour{0.f};
};

// The root is the point on the ground below the drum, so heights here are measured from the floor:
// the drum's centre is at radius and the chock's base at 0.
void BuildBarrel(engine::Object& root, const BarrelData& d) {
    auto& barrel = root.AddComponent<game::RollingBarrel>();
    barrel.speed = d.speed;
    // The root's body carries the barrel forward once it rolls, the drum
    // (no body of its own) with it. The barrel has no solid shape: rolling
    // through the squad it would sweep units off the course with it.
    auto& carrier = root.AddComponent<engine::RigidBody>();
    carrier.SetKinematic(true);
    carrier.SetUseGravity(false);
    // The volume reaches past the drum by 0.2 at the ends, front and back, and by 0.1 above and
    // below. Length 1.2 and radius 0.5 give a box of 1.6 x 1.2 x 1.4 centred 0.5 up, from -0.1 to
    // 1.1 in height.
    auto& touch = root.AddComponent<engine::BoxCollider>(
        engine::Vec3(d.length + 0.4f, d.radius * 2.f + 0.2f, d.radius * 2.f + 0.4f),
        engine::Vec3(0.f, d.radius, 0.f));
    touch.SetTrigger(true);

    // The drum lies along x; its animator is on while it rolls, and then it
    // spins about its long axis.
    engine::Object& drum = root.AddChild("Drum");
    drum.SetLocalPosition({0.f, d.radius, 0.f});
    // The cylinder's own axis is y, and the quarter turn about z lays it along the root's x. Bands
    // and seam are children of the drum, so for them the length still runs along y.
    drum.SetLocalEuler({0.f, 0.f, 90.f});
    drum.AddComponent<engine::MeshLook>(Shape::Cylinder, d.colour,
                                        engine::Vec3(d.radius * 2.f, d.length, d.radius * 2.f));
    auto& animator = drum.AddComponent<engine::Animator>();
    animator.SetEnabled(false);
    auto& spin = drum.AddComponent<game::BarrelDrumSpin>();
    // The same speed as the barrel's own, so the turning and the forward travel draw on one
    // number.
    spin.speed = d.speed;
    spin.radius = d.radius;
    spin.animator = &animator;
    // One band on each side of the middle, at 0.3 of the length: 0.36 out for a length of 1.2.
    // They are 2% wider than the drum, as equal surfaces would coincide and the band would not
    // stand out.
    for (float y : {-0.3f, 0.3f}) {
        engine::Object& band = drum.AddChild("Band");
        band.SetLocalPosition({0.f, y * d.length, 0.f});
        band.AddComponent<engine::MeshLook>(Shape::Cylinder, d.bandColour,
                                            engine::Vec3(d.radius * 2.04f, 0.06f, d.radius * 2.04f));
    }
    // A stave seam along the drum shows it turning.
    engine::Object& seam = drum.AddChild("Seam");
    // Sunk into the drum with a thin edge showing: at radius 0.5 the centre is 0.485 from the
    // axis, and the 0.08 thick box ends at 0.525, just 0.025 outside.
    seam.SetLocalPosition({d.radius * 0.97f, 0.f, 0.f});
    seam.AddComponent<engine::MeshLook>(Shape::Box, d.bandColour,
                                        engine::Vec3(0.08f, d.length * 0.98f, 0.14f));

    // A wooden chock behind the drum holds it while it waits; when the
    // barrel rolls off it drops under physics and stays behind.
    engine::Object& chock = root.AddChild("Chock");
    const engine::Vec3 chockSize{d.length * 0.8f, d.radius * 0.3f, d.radius * 0.4f};
    // Half its height up, so it stands on the floor, and on the -z side because the barrel leaves
    // towards +z. Radius 0.5 puts it 0.475 behind the middle.
    chock.SetLocalPosition({0.f, chockSize.y * 0.5f, -d.radius * 0.95f});
    chock.AddComponent<engine::MeshLook>(Shape::Box, kChockColour, chockSize);
    auto& chockBody = chock.AddComponent<engine::RigidBody>();
    // Kinematic keeps it in place while the barrel waits; the barrel gets this body below through
    // rigBodies.
    chockBody.SetKinematic(true);
    chock.AddComponent<engine::BoxCollider>(chockSize);
    barrel.animators.emplace_back(&animator);
    barrel.rigBodies.emplace_back(&chockBody);
    barrel.rigB = &carrier;
}

// Seats are measured from the centre of the wagon's box, not from the ground, because they become
// children of that box.
struct WagonData {
    engine::Vec3 size{2.f, 1.6f, 4.f};
    engine::Vec3 colour{1.f}, wheelColour{0.f};
    std::vector<engine::Vec3> seats;
};

void BuildWagon(engine::Object& root, const WagonData& d) {
    auto& refs = root.AddComponent<game::EnemyArrestVagonRef>();
    engine::Object& wagon = root.AddChild("Wagon");
    const float wheel = 0.35f;
    // The box rests at axle height: with size.y = 1.6 its centre is at 0.35 + 0.8 = 1.15 and its
    // underside at 0.35, the wheel radius.
    wagon.SetLocalPosition({0.f, wheel + d.size.y * 0.5f, 0.f});
    wagon.AddComponent<engine::MeshLook>(Shape::Box, d.colour, d.size);
    wagon.AddComponent<engine::BoxCollider>(d.size);
    // One wheel for each pair of signs; a 2 x 1.6 x 4 wagon has them at x = ±1 and z = ±1.4. They
    // hang below the root, so they are siblings of the box and not part of vagonGO.
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            engine::Object& w = root.AddChild("Wheel");
            w.SetLocalPosition({sx * d.size.x * 0.5f, wheel, sz * d.size.z * 0.35f});
            w.SetLocalEuler({0.f, 0.f, 90.f});
            w.AddComponent<engine::MeshLook>(Shape::Cylinder, d.wheelColour,
                                             engine::Vec3(wheel * 2.f, 0.2f, wheel * 2.f));
        }
    refs.vagonGO = &wagon;
    for (std::size_t i = 0; i < d.seats.size(); ++i) {
        // Names and the order of vagonPoints follow the order of the seats in the asset, so
        // reordering them there changes which point has which index.
        engine::Object& seat = wagon.AddChild("Seat_" + std::to_string(i));
        seat.SetLocalPosition(d.seats[i]);
        auto& point = seat.AddComponent<game::VagonPointRefs>();
        point.seatPoint = &seat;
        refs.vagonPoints.emplace_back(&point);
    }
}
}  // namespace

PropTables LoadProps(const std::string& root) {
    const std::string file = "props.json";
    // Has to live until the end of the function: the readers and both iterated objects refer into
    // it.
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "props");
    PropTables out;
    const Json& barrels = top.Object("barrels");
    for (auto it = barrels.begin(); it != barrels.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        BarrelData d;
        d.speed = r.Float("speed", 0.f, 100.f);
        // The lower bounds keep the drum and everything scaled from it above zero size; a speed of
        // 0 is accepted.
        d.radius = r.Float("radius", 0.05f, 10.f);
        d.length = r.Float("length", 0.05f, 20.f);
        d.colour = ReadColour(r, "colour");
        d.bandColour = ReadColour(r, "bandColour");
        r.Done();
        // d is captured by value because it ends with this loop step while the template is built
        // later. An entry "oak" is stored under "oak" and named "Barrel_oak".
        out.barrels[it.key()] =
            engine::MakeTemplate("Barrel_" + it.key(), [d](engine::Object& o) { BuildBarrel(o, d); });
    }
    const Json& wagons = top.Object("wagons");
    for (auto it = wagons.begin(); it != wagons.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        WagonData d;
        d.size = r.Vec3("size");
        if (d.size.x <= 0.f || d.size.y <= 0.f || d.size.z <= 0.f)
            r.Fail("size", Json::array({d.size.x, d.size.y, d.size.z}), "every extent must be above 0");
        d.colour = ReadColour(r, "colour");
        d.wheelColour = ReadColour(r, "wheelColour");
        d.seats = r.Vec3Array("seats");
        if (d.seats.empty()) r.Fail("seats", Json::array(), "a wagon needs at least one seat");
        r.Done();
        out.wagons[it.key()] =
            engine::MakeTemplate("Wagon_" + it.key(), [d](engine::Object& o) { BuildWagon(o, d); });
    }
    top.Done();
    return out;
}

}  // namespace content
