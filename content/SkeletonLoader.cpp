/*
 * Turns the parsed skeletons.json into a table of skeleton descriptions, and offers helpers that
 * read marks and look up a skeleton for other loaders. Each skeleton's bones are read in file
 * order, and the names gathered so far are handed to the bone reader, so a bone can only hang from
 * one already read. The hand attachments come last because they are checked against the complete
 * set of names. A failed check is reported with the file, entry and field, and no partial table is
 * returned.
 */
#include "content/SkeletonLoader.h"

#include <filesystem>
#include <set>

#include "content/PartReader.h"
#include "engine/physics/PhysicsLayers.h"

namespace content {

namespace {
// Needs the names of the whole skeleton, so it runs after the bone loop. Position and euler may be
// left out and are then zero, which puts the attachment at no offset.
AttachDesc ReadAttach(JsonReader& r, const std::string& field, const std::set<std::string>& bones) {
    JsonReader a(r.Object(field), r.File(), r.Entry() + "." + field);
    AttachDesc s;
    s.bone = a.String("bone");
    if (!bones.count(s.bone)) a.Fail("bone", Json(s.bone), "no bone of that name in this skeleton");
    s.position = a.OptVec3("position").value_or(engine::Vec3(0.f));
    s.euler = a.OptVec3("euler").value_or(engine::Vec3(0.f));
    a.Done();
    return s;
}

// Here known holds only the bones before this one, so an empty set means this is the root. The
// caller adds the new name after the return.
BoneDesc ReadBone(const Json& j, const std::string& file, const std::string& entry,
                  const std::set<std::string>& known) {
    JsonReader r(j, file, entry);
    BoneDesc b;
    b.parent = r.OptString("parent").value_or("");
    b.mass = r.OptFloat("mass", 0.01f, 1000.f).value_or(1.f);
    if (const auto role = r.OptString("role")) {
        // An unknown role name gives an empty result and fails, while a bone without the field
        // simply keeps no role.
        b.role = engine::PoseRoleFromName(*role);
        if (!b.role) r.Fail("role", Json(*role), "expected one of: " + engine::PoseRoleNameList());
    }
    if (const Json* jj = r.OptObject("joint")) {
        JsonReader jr(*jj, file, entry + ".joint");
        b.joint.axis = jr.OptVec3("axis").value_or(b.joint.axis);
        b.joint.swingAxis = jr.OptVec3("swingAxis").value_or(b.joint.swingAxis);
        b.joint.lowTwistLimit = jr.OptFloat("lowTwistLimit", -180.f, 180.f).value_or(b.joint.lowTwistLimit);
        b.joint.highTwistLimit =
            jr.OptFloat("highTwistLimit", -180.f, 180.f).value_or(b.joint.highTwistLimit);
        b.joint.swing1Limit = jr.OptFloat("swing1Limit", 0.f, 180.f).value_or(b.joint.swing1Limit);
        b.joint.swing2Limit = jr.OptFloat("swing2Limit", 0.f, 180.f).value_or(b.joint.swing2Limit);
        b.joint.hinge = jr.OptBool("hinge").value_or(false);
        // Compared after defaults are filled in, so a file that gives just one limit is checked
        // against the default of the other. A low of 30 with a high of 20 fails; equal limits
        // pass.
        if (b.joint.lowTwistLimit > b.joint.highTwistLimit)
            jr.Fail("lowTwistLimit", Json(b.joint.lowTwistLimit), "above highTwistLimit");
        jr.Done();
    }
    ReadPartFields(r, b.part, PartRules{});
    r.Done();
    if (!b.part.collider)
        throw AssetError(file, entry, "collider", "", "every bone needs a collider for its ragdoll");
    if (b.part.body) throw AssetError(file, entry, "body", "", "bones get their body from \"mass\"");
    if (known.count(b.part.name))
        throw AssetError(file, entry, "name", Json(b.part.name).dump(), "two bones of one name");
    // The two sides must agree: the first bone with a parent fails, and so does a later bone
    // without one.
    if (known.empty() != b.parent.empty())
        throw AssetError(file, entry, "parent", Json(b.parent).dump(),
                         known.empty() ? "the first bone is the root and has no parent"
                                       : "only the first bone may lack a parent");
    // The bone's own name is not in known yet, so naming itself or a later bone fails here. This
    // rules out cycles and keeps parents ahead of children in the list.
    if (!b.parent.empty() && !known.count(b.parent))
        throw AssetError(file, entry, "parent", Json(b.parent).dump(), "no earlier bone of that name");
    return b;
}
}  // namespace

SkeletonTable LoadSkeletons(const std::string& root) {
    const std::string file = "skeletons.json";
    const Json doc = LoadJsonFile((std::filesystem::path(root) / file).string(), file);
    if (!doc.is_object() || doc.empty())
        throw AssetError(file, "", "", "", "expected an object of skeletons");
    SkeletonTable table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        JsonReader r(it.value(), file, it.key());
        SkeletonDesc s;
        s.name = it.key();
        const std::string layer = r.OptString("boneLayer").value_or("Default");
        s.boneLayer = engine::PhysicsLayers::NameToLayer(layer);
        if (s.boneLayer < 0) r.Fail("boneLayer", Json(layer), "no physics layer of that name");
        s.height = r.OptFloat("height", 0.1f, 10.f).value_or(1.8f);
        s.radius = r.OptFloat("radius", 0.05f, 5.f).value_or(0.35f);
        // Left without a default, so an absent value stays distinct from a drag of 0.
        s.boneAngularDrag = r.OptFloat("angularDrag", 0.f, 1.f);
        const Json& bones = r.Array("bones");
        std::set<std::string> known;
        std::set<engine::PoseRole> roles;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            // Gives errors a position, such as Guard.bones[2] for the third bone of a skeleton
            // called Guard.
            const std::string entry = s.name + ".bones[" + std::to_string(i) + "]";
            s.bones.push_back(ReadBone(bones[i], file, entry, known));
            known.insert(s.bones.back().part.name);
            if (const auto role = s.bones.back().role; role && !roles.insert(*role).second)
                throw AssetError(file, entry, "role", Json(std::string(engine::PoseRoleName(*role))).dump(),
                                 "an earlier bone already has that role");
        }
        // Checked before the hands, so an empty list is reported as such and not as a hand naming
        // a missing bone.
        if (s.bones.empty()) r.Fail("bones", Json::array(), "a skeleton needs at least one bone");
        s.leftHand = ReadAttach(r, "leftHand", known);
        s.rightHAnd = ReadAttach(r, "rightHAnd", known);
        r.Done();
        // The key is looked up before the assignment moves the contents out of s, so s.name is
        // still intact when it is used.
        table[s.name] = std::move(s);
    }
    return table;
}

// An absent field gives an empty table, not an error.
MarkTable ReadMarks(JsonReader& r, const std::string& field) {
    MarkTable marks;
    const Json* obj = r.OptObject(field);
    if (!obj) return marks;
    for (auto it = obj->begin(); it != obj->end(); ++it) {
        JsonReader m(it.value(), r.File(), r.Entry() + "." + field + "." + it.key());
        MarkDesc desc;
        desc.bone = m.String("bone");
        desc.parts = ReadParts(m, "parts", PartRules{});
        m.Done();
        marks[it.key()] = std::move(desc);
    }
    return marks;
}

// The result refers into t, so the table must outlive it. The lookup relies on Fail not returning,
// since the end iterator must not be dereferenced.
const SkeletonDesc& FindSkeleton(const SkeletonTable& t, JsonReader& r, const std::string& field) {
    const std::string name = r.String(field);
    auto it = t.find(name);
    if (it == t.end()) r.Fail(field, Json(name), "no skeleton of that name in skeletons.json");
    return it->second;
}

}  // namespace content
