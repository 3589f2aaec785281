/*
 * Creates scene objects from part descriptions. BuildPart adds a child and hands it to FillPart,
 * which places it, adds the components described and then calls BuildParts for the children, so
 * the three recurse down the tree. Looks use their colour as it stands, so palette roles must be
 * resolved beforehand.
 */
#include "content/PartBuilder.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextLook.h"

namespace content {

// kind decides which dimensions of desc are used. direction is cast straight to the collider's
// enum, so both must number the axes alike.
engine::Collider* AddCollider(engine::Object& o, const ColliderDesc& desc) {
    engine::Collider* c = nullptr;
    switch (desc.kind) {
        case ColliderDesc::Kind::Box:
            c = &o.AddComponent<engine::BoxCollider>(desc.size, desc.center);
            break;
        case ColliderDesc::Kind::Sphere:
            c = &o.AddComponent<engine::SphereCollider>(desc.radius, desc.center);
            break;
        case ColliderDesc::Kind::Capsule:
            c = &o.AddComponent<engine::CapsuleCollider>(
                desc.radius, desc.height, static_cast<engine::CapsuleCollider::Direction>(desc.direction),
                desc.center);
            break;
    }
    c->SetTrigger(desc.trigger);
    c->SetEnabled(desc.enabled);
    return c;
}

engine::RigidBody& AddBody(engine::Object& o, const BodyDesc& desc) {
    auto& body = o.AddComponent<engine::RigidBody>();
    body.SetMass(desc.mass);
    body.SetKinematic(desc.kinematic);
    body.SetUseGravity(desc.gravity);
    if (desc.angularDrag) body.SetAngularDrag(*desc.angularDrag);
    return body;
}

engine::Object& FillPart(engine::Object& o, const PartDesc& desc) {
    o.SetLocalPosition(desc.position);
    o.SetLocalEuler(desc.euler);
    o.SetLocalScale(desc.scale);
    // Layer 0 is a real choice; a negative one means inherit. Children are built last, when this
    // object's layer is set, so it passes down through parts that name none.
    if (desc.layer >= 0)
        o.SetLayer(desc.layer);
    else if (o.Parent())
        o.SetLayer(o.Parent()->Layer());
    if (desc.tag) o.SetTag(*desc.tag);
    if (desc.look) o.AddComponent<engine::MeshLook>(desc.look->shape, desc.look->colour, desc.look->size);
    if (desc.text) {
        auto& t = o.AddComponent<engine::TextLook>();
        t.text = desc.text->text;
        t.colour = desc.text->colour;
        t.height = desc.text->height;
    }
    if (desc.body) AddBody(o, *desc.body);
    if (desc.collider) AddCollider(o, *desc.collider);
    BuildParts(o, desc.children);
    return o;
}

engine::Object& BuildPart(engine::Object& parent, const PartDesc& desc) {
    // Attached before it is filled, because FillPart asks the parent for its layer.
    return FillPart(parent.AddChild(desc.name), desc);
}

void BuildParts(engine::Object& parent, const std::vector<PartDesc>& parts) {
    for (const auto& p : parts) BuildPart(parent, p);
}

}  // namespace content
