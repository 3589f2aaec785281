/*
 * Reads parts, looks, colliders and palettes from JSON into plain descriptions, checking ranges
 * and combinations so that builders needn't. ReadPart opens a reader on one object, lets
 * ReadPartFields fill the description and recurse into the children, then rejects leftover fields.
 * Colours may be given as hex or as a role name; ResolveRoles swaps the roles for palette colours
 * in a separate pass, once the parts have been read.
 */
#include "content/PartReader.h"

#include <cctype>

#include "engine/physics/PhysicsLayers.h"

namespace content {

namespace {
// Accepts exactly "#" and six hex digits in either case, and writes out only on success. "#8BD46E"
// gives 139, 212, 110 (8B is 8 * 16 + 11), divided by 255 to about 0.545, 0.831, 0.431.
bool ParseHex(const std::string& s, engine::Vec3& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        int x = 0;
        for (int k = 0; k < 2; ++k) {
            // The cast to unsigned char matters: tolower is undefined for negative values, which a
            // plain char may hold for non-ASCII bytes.
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[1 + i * 2 + k])));
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                return false;
            x = x * 16 + d;
        }
        v[i] = x;
    }
    out = engine::Vec3(v[0], v[1], v[2]) / 255.f;
    return true;
}

// Returns -1 for an absent field, which FillPart takes as the parent's layer; an unknown name is
// an error, not a fallback.
int ReadLayer(JsonReader& r, const std::string& field) {
    auto name = r.OptString(field);
    if (!name) return -1;
    const int layer = engine::PhysicsLayers::NameToLayer(*name);
    if (layer < 0) r.Fail(field, Json(*name), "no physics layer of that name");
    return layer;
}

std::string Child(const std::string& entry, const std::string& field, std::size_t i) {
    return entry + "." + field + "[" + std::to_string(i) + "]";
}
}  // namespace

// Tells absent from malformed: no field gives nullopt, while a bad string fails.
std::optional<engine::Vec3> OptColour(JsonReader& r, const std::string& field) {
    auto s = r.OptString(field);
    if (!s) return std::nullopt;
    engine::Vec3 c;
    if (!ParseHex(*s, c)) r.Fail(field, Json(*s), "expected a colour \"#RRGGBB\"");
    return c;
}

engine::Vec3 ReadColour(JsonReader& r, const std::string& field) {
    // Guards the dereference below, since OptColour returns nullopt for a missing field.
    if (!r.Has(field)) r.Fail(field, "required field is missing");
    return *OptColour(r, field);
}

LookDesc ReadLook(const Json& j, const std::string& file, const std::string& entry) {
    JsonReader r(j, file, entry);
    LookDesc look;
    // The index of the name becomes the enum value, so this list must stay in the order of
    // MeshLook::Shape.
    look.shape =
        static_cast<engine::MeshLook::Shape>(r.Enum("shape", {"box", "sphere", "capsule", "cylinder"}));
    look.size = r.Vec3("size");
    if (look.size.x <= 0.f || look.size.y <= 0.f || look.size.z <= 0.f)
        r.Fail("size", Json::array({look.size.x, look.size.y, look.size.z}), "every extent must be above 0");
    const std::string colour = r.String("colour");
    // A leading "#" commits to hex, so a mistyped colour fails here instead of being taken for a
    // role. Other strings are kept as a role for ResolveRoles to look up.
    if (!colour.empty() && colour[0] == '#') {
        if (!ParseHex(colour, look.colour)) r.Fail("colour", Json(colour), "expected a colour \"#RRGGBB\"");
    } else {
        look.role = colour;
    }
    r.Done();
    return look;
}

// Reads just the dimensions that belong to the shape. The rest stay unread, so Done() rejects, for
// example, a "radius" on a box. The name list must match the order of Kind.
ColliderDesc ReadCollider(const Json& j, const std::string& file, const std::string& entry) {
    JsonReader r(j, file, entry);
    ColliderDesc c;
    c.kind = static_cast<ColliderDesc::Kind>(r.Enum("shape", {"box", "sphere", "capsule"}));
    switch (c.kind) {
        case ColliderDesc::Kind::Box:
            c.size = r.Vec3("size");
            if (c.size.x <= 0.f || c.size.y <= 0.f || c.size.z <= 0.f)
                r.Fail("size", Json::array({c.size.x, c.size.y, c.size.z}), "every extent must be above 0");
            break;
        case ColliderDesc::Kind::Sphere:
            c.radius = r.Float("radius", 0.001f, 1000.f);
            break;
        case ColliderDesc::Kind::Capsule:
            c.radius = r.Float("radius", 0.001f, 1000.f);
            c.height = r.Float("height", 0.001f, 1000.f);
            c.direction = r.OptEnum("direction", {"x", "y", "z"}).value_or(1);
            break;
    }
    c.center = r.OptVec3("center").value_or(engine::Vec3(0.f));
    c.trigger = r.OptBool("trigger").value_or(false);
    c.enabled = r.OptBool("enabled").value_or(true);
    r.Done();
    return c;
}

Palette ReadPalette(JsonReader& r, const std::string& field) {
    Palette p;
    const Json* obj = r.OptObject(field);
    if (!obj) return p;
    JsonReader pr(*obj, r.File(), r.Entry() + "." + field);
    // The keys are free names, so the object itself supplies the fields to ask for; a missing
    // palette stays empty.
    for (auto it = obj->begin(); it != obj->end(); ++it) p[it.key()] = ReadColour(pr, it.key());
    pr.Done();
    return p;
}

// Leaves Done() to the caller, who can therefore read further fields from the same object.
// Optional fields get their defaults here.
void ReadPartFields(JsonReader& r, PartDesc& out, const PartRules& rules) {
    out.name = r.String("name");
    if (out.name.empty()) r.Fail("name", Json(out.name), "a part needs a name");
    out.position = r.OptVec3("position").value_or(engine::Vec3(0.f));
    out.euler = r.OptVec3("euler").value_or(engine::Vec3(0.f));
    out.scale = r.OptVec3("scale").value_or(engine::Vec3(1.f));
    out.layer = ReadLayer(r, "layer");
    out.tag = r.OptString("tag");
    // Needs the name, so that errors further down point at the part: entry "saw" and name "arm"
    // give "saw/arm", and its first child is read as "saw/arm.children[0]".
    const std::string entry = r.Entry() + "/" + out.name;
    if (const Json* l = r.OptObject("look")) out.look = ReadLook(*l, r.File(), entry + ".look");
    if (const Json* c = r.OptObject("collider"))
        out.collider = ReadCollider(*c, r.File(), entry + ".collider");
    // Kept beyond the block below because the sensor check quotes it in an error.
    const Json* bodyJson = r.OptObject("body");
    if (const Json* b = bodyJson) {
        JsonReader br(*b, r.File(), entry + ".body");
        BodyDesc body;
        body.kinematic = br.OptBool("kinematic").value_or(true);
        body.gravity = br.OptBool("gravity").value_or(false);
        body.mass = br.OptFloat("mass", 0.001f, 1e6f).value_or(1.f);
        body.angularDrag = br.OptFloat("angularDrag", 0.f, 1.f);
        br.Done();
        out.body = body;
    }
    if (const Json* t = r.OptObject("text")) {
        JsonReader tr(*t, r.File(), entry + ".text");
        TextDesc text;
        text.text = tr.String("text");
        text.colour = OptColour(tr, "colour").value_or(engine::Vec3(1.f));
        text.height = tr.OptFloat("height", 0.01f, 100.f).value_or(1.f);
        tr.Done();
        out.text = text;
    }
    // Without trapRoles "sensor" and "motion" stay unread, so the caller's Done() reports them as
    // unknown fields.
    if (rules.trapRoles) {
        if (const Json* s = r.OptObject("sensor")) {
            JsonReader sr(*s, r.File(), entry + ".sensor");
            SensorDesc sensor;
            sensor.follow = sr.OptString("follow").value_or("");
            sr.Done();
            // Relies on the collider and the body having been read above. A sensor has its own
            // body exactly when it names a part to follow; having one without the other is an
            // error either way.
            if (!out.collider) r.Fail("sensor", *s, "a sensor needs a collider on its part");
            if (!sensor.follow.empty() && !out.body)
                r.Fail("sensor", *s, "a sensor that follows a part needs its own body");
            if (sensor.follow.empty() && out.body)
                r.Fail("body", *bodyJson, "a sensor with a body must name the part it follows");
            out.sensor = sensor;
        }
        if (const Json* m = r.OptObject("motion")) {
            JsonReader mr(*m, r.File(), entry + ".motion");
            MotionDesc motion;
            motion.kind = static_cast<game::TrapMotion::Kind>(mr.Enum("kind", {"spin", "swing", "slide"}));
            motion.axis = mr.OptVec3("axis").value_or(engine::Vec3(0.f, 1.f, 0.f));
            // A zero axis gives no direction to turn or slide along. The length is only checked,
            // not normalised.
            if (glm::length(motion.axis) < 1e-4f)
                mr.Fail("axis", Json::array({motion.axis.x, motion.axis.y, motion.axis.z}),
                        "the axis must not be zero");
            motion.speed = mr.OptFloat("speed", -3600.f, 3600.f).value_or(90.f);
            motion.amplitude = mr.OptFloat("amplitude", 0.f, 360.f).value_or(45.f);
            motion.period = mr.OptFloat("period", 0.05f, 600.f).value_or(2.f);
            motion.phase = mr.OptFloat("phase", 0.f, 1.f).value_or(0.f);
            mr.Done();
            out.motion = motion;
        }
    }
    // The same rules go down to the children, so trap roles are allowed throughout a tree or
    // nowhere in it.
    if (const Json* kids = r.OptArray("children"))
        for (std::size_t i = 0; i < kids->size(); ++i)
            out.children.push_back(ReadPart((*kids)[i], r.File(), Child(entry, "children", i), rules));
}

PartDesc ReadPart(const Json& j, const std::string& file, const std::string& entry, const PartRules& rules) {
    JsonReader r(j, file, entry);
    PartDesc p;
    ReadPartFields(r, p, rules);
    r.Done();
    return p;
}

// A missing field gives an empty list. r isn't closed here; that stays with the caller.
std::vector<PartDesc> ReadParts(JsonReader& r, const std::string& field, const PartRules& rules) {
    std::vector<PartDesc> out;
    if (const Json* arr = r.OptArray(field))
        for (std::size_t i = 0; i < arr->size(); ++i)
            out.push_back(ReadPart((*arr)[i], r.File(), Child(r.Entry(), field, i), rules));
    return out;
}

// Replaces roles with palette colours in place, through the whole tree. Clearing the role marks
// the look as resolved, so a second pass skips it. entry is passed down unchanged: an error names
// the template and the part, not the parts between.
void ResolveRoles(PartDesc& part, const Palette& palette, const std::string& file, const std::string& entry) {
    if (part.look && !part.look->role.empty()) {
        auto it = palette.find(part.look->role);
        if (it == palette.end())
            throw AssetError(file, entry + "/" + part.name + ".look", "colour", Json(part.look->role).dump(),
                             "neither a \"#RRGGBB\" colour nor a colour of this template's palette");
        part.look->colour = it->second;
        part.look->role.clear();
    }
    for (auto& c : part.children) ResolveRoles(c, palette, file, entry);
}

}  // namespace content
