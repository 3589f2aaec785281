/*
 * Keeps the object tree and its placement: links between parents and children, activity, local
 * poses and cached world poses. Only the local pose is authoritative, so world setters convert
 * through the parent before they store. Counters in the scene hand out stamps: transform ticks
 * decide whether a cached world value still holds, and subtree stamps show that a component search
 * may find something else. Activity and parenting changes end by giving the subtree to the scene,
 * through InitialiseTree or RefreshTree.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Object::~Object() {
    // Children first, then own components, so that a component's destructor
    // never sees a half-removed subtree below it.
    children_.clear();
    components_.clear();
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Recomputes the flag instead of only setting it, so a subtree moved out from under a doomed
// parent loses the inherited mark, while objects marked themselves stay doomed along with what is
// below them.
void Object::SetDoomedBelow(bool inherited) {
    doomed_ = markedForDestroy_ || inherited;
    for (auto& c : children_) c->SetDoomedBelow(doomed_);
}

// Setting the value it already has does nothing. The flag and the subtree stamp change before the
// scene is called, so code run from there sees the new state.
void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    TouchSubtree();
    if (active)
        scene_->InitialiseTree(*this);
    else
        scene_->RefreshTree(*this);
}

Object* Object::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Inactive objects are searched too. Returning false from the lambda ends the walk at the first
// match.
Object* Object::FindDescendant(std::string_view name) {
    Object* found = nullptr;
    Walk(true, [&](Object& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

Object& Object::AddChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

// Starts at the parent, so an object is not its own descendant; SetParent tests that case
// separately.
bool Object::IsDescendantOf(const Object& other) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Such a link would close a loop, and the walks up the parent chain would not end.
    if (parent == this || (parent && parent->IsDescendantOf(*this))) {
        log::Warning("Cannot parent '" + name_ + "' under its own subtree");
        return;
    }
    // The world pose depends on the old parent, so it is read before the link changes.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    // TouchSubtree climbs the current chain, so the old ancestors must be stamped while the object
    // still hangs below them. The call after the move stamps the new ones.
    if (parent_) parent_->TouchSubtree();
    // Ownership rests in self until the push below; dropping it in between would destroy this
    // object.
    std::unique_ptr<Object> self = scene_->DetachFromParent(*this);
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    ++scene_->parentingStamp_;
    TouchSubtree();
    if (keepWorld) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3(1.f);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. An axis on which the
        // parent's scale is zero cannot be divided and takes the world value.
        local_.scale = Vec3(ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                            ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                            ps.z != 0.f ? worldScale.z / ps.z : worldScale.z);
        local_.rotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        local_.position = parent ? Vec3(glm::inverse(parent->WorldMatrix()) * Vec4(worldPos, 1.f)) : worldPos;
    }
    // Needed even without keepWorld: the same local pose means another world pose under the new
    // parent, and the new tick makes the caches here and below stale.
    TouchPose();
    SetDoomedBelow(parent && parent->doomed_);
    if (ActiveInHierarchy())
        scene_->InitialiseTree(*this);
    else
        scene_->RefreshTree(*this);
}

Vec3 Object::LocalEuler() const {
    return math::ToEuler(local_.rotation);
}

void Object::TouchPose() {
    poseStamp_ = scene_->NextPoseStamp();
    TouchTransform();
}

// The whole chain gets one value: if the clock goes from 7 to 8, this object and its ancestors all
// read 8, while siblings keep their stamps.
void Object::TouchSubtree() {
    const std::uint64_t stamp = ++scene_->subtreeClock_;
    for (Object* o = this; o; o = o->parent_) o->subtreeStamp_ = stamp;
}

// Descendants are not visited; CacheFresh finds the newer tick when it climbs from them.
void Object::TouchTransform() {
    transformTick_ = ++scene_->transformClock_;
}

// Say a value was computed at tick 10 and an unrelated object was written at 11. The climb finds
// no tick above 10, so checkedAt becomes 11 and the next query returns without climbing. Had an
// ancestor been written at 11, the value would be stale.
bool Object::CacheFresh(CacheTime& cached) const {
    if (cached.at == 0) return false;
    if (cached.checkedAt == scene_->transformClock_) return true;
    for (const Object* o = this; o; o = o->parent_)
        if (o->transformTick_ > cached.at) return false;
    cached.checkedAt = scene_->transformClock_;
    return true;
}

// The same products as walking the chain each time, so cached and uncached
// values are bit for bit the same.
void Object::RefreshWorld() const {
    const Mat4 local = math::Compose(local_.position, local_.rotation, local_.scale);
    cachedWorld_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldCached_.at = worldCached_.checkedAt = scene_->transformClock_;
}

// Multiplies rotations alone, so scale in the chain cannot distort the result; normalising stops
// rounding from building up over deep chains.
void Object::RefreshRotation() const {
    cachedRotation_ = parent_ ? glm::normalize(parent_->Rotation() * local_.rotation) : local_.rotation;
    rotationCached_.at = rotationCached_.checkedAt = scene_->transformClock_;
}

void Object::SetLocalPosition(const Vec3& p) {
    local_.position = p;
    TouchPose();
}
// Stored normalised, because Rotation() hands a root's local rotation out as it is.
void Object::SetLocalRotation(const Quat& q) {
    local_.rotation = glm::normalize(q);
    TouchPose();
}
void Object::SetLocalEuler(const Vec3& degrees) {
    SetLocalRotation(math::Euler(degrees));
}
void Object::SetLocalScale(const Vec3& s) {
    local_.scale = s;
    TouchPose();
}

Mat4 Object::ParentWorld() const {
    return parent_ ? parent_->WorldMatrix() : Mat4(1.f);
}

Mat4 Object::WorldMatrix() const {
    if (!CacheFresh(worldCached_)) RefreshWorld();
    return cachedWorld_;
}

// Uses the parent's matrix and the local position, so asking for a position does not build this
// object's own matrix.
Vec3 Object::Position() const {
    return parent_ ? Vec3(parent_->WorldMatrix() * Vec4(local_.position, 1.f)) : local_.position;
}

Quat Object::Rotation() const {
    if (!parent_) return local_.rotation;
    if (!CacheFresh(rotationCached_)) RefreshRotation();
    return cachedRotation_;
}

Vec3 Object::Euler() const {
    return math::ToEuler(Rotation());
}

// Multiplies scales axis by axis and ignores rotation: (2, 1, 1) above (3, 1, 1) gives (6, 1, 1).
Vec3 Object::LossyScale() const {
    return parent_ ? parent_->LossyScale() * local_.scale : local_.scale;
}

// Undoes the parent's placement: under an unrotated, unscaled parent at x = 10, world x = 12 is
// stored as 2.
void Object::SetPosition(const Vec3& world) {
    local_.position = parent_ ? Vec3(glm::inverse(ParentWorld()) * Vec4(world, 1.f)) : world;
    TouchPose();
}

// World rotation is parent * local, so the parent's inverse must be multiplied on the left.
void Object::SetRotation(const Quat& world) {
    local_.rotation =
        parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : glm::normalize(world);
    TouchPose();
}

void Object::SetEuler(const Vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

void Object::SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

// Converts like SetPosition and SetRotation but takes only a transform tick, so cached world
// values below still go stale while the pose stamp stays put.
void Object::SetPoseFromPhysics(const Vec3& worldPosition, const Quat& worldRotation) {
    local_.position = parent_ ? Vec3(glm::inverse(ParentWorld()) * Vec4(worldPosition, 1.f)) : worldPosition;
    local_.rotation = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation)
                              : glm::normalize(worldRotation);
    TouchTransform();
}

Vec3 Object::Forward() const {
    return Rotation() * math::kForward;
}
Vec3 Object::Right() const {
    return Rotation() * math::kRight;
}
Vec3 Object::Up() const {
    return Rotation() * math::kUp;
}

Vec3 Object::TransformPoint(const Vec3& local) const {
    return Vec3(WorldMatrix() * Vec4(local, 1.f));
}
Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.f));
}

// A moved ancestor shows here although this object's own stamp is unchanged: own stamp 3 and
// parent stamp 9 give 9.
std::uint64_t Object::ChainPoseStamp() const {
    std::uint64_t s = 0;
    for (const Object* o = this; o; o = o->parent_) s = std::max(s, o->poseStamp_);
    return s;
}

// The owner link, the list entry and the new subtree stamp are in place before Register, so the
// scene meets a component that already knows its object and can be found by a search.
void Object::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    TouchSubtree();
    scene_->Register(*this);
}

}  // namespace engine
