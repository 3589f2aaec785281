#pragma once
// A scene object: name, tag, layer, own active flag, ordered children, a
// local pose and components. The scene owns every object (roots in the scene,
// children in their parent). Nothing outside keeps an Object* across frames:
// use Weak<Object>.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/Weak.h"

namespace engine {

class Scene;

class Object {
public:
    Object(Scene& scene, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Scene& GetScene() const { return *scene_; }
    LifeToken& Lifetime() { return life_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Runs the enabled / disabled steps of the affected components at once.
    void SetActive(bool active);
    bool IsMarkedForDestroy() const { return doomed_; }  // this object or an ancestor
    bool SurvivesSceneLoad() const { return survivesLoad_; }

    // --- hierarchy ---
    Object* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Object& Child(std::size_t i) const {
        MP_ASSERT(i < children_.size(), "Object::Child index past the last child");
        return *children_[i];
    }
    Object* FindChild(std::string_view name) const;  // direct children only
    Object* FindDescendant(std::string_view name);   // depth first, self included
    // Creates a child. Outside a build it is created and enabled at once.
    Object& AddChild(std::string name);
    // Re-parents (nullptr: scene root). keepWorld keeps the world placement.
    void SetParent(Object* parent, bool keepWorld = true);
    bool IsDescendantOf(const Object& other) const;
    int SiblingIndex() const;
    // Changes whenever something in this object's subtree (itself included)
    // changes what a component search from here could find: an object made,
    // removed, moved in or out, switched on or off; a component added or
    // marked for removal. Equal stamps: a search would find the same.
    std::uint64_t SubtreeStamp() const { return subtreeStamp_; }

    // --- placement ---
    const Vec3& LocalPosition() const { return local_.position; }
    const Quat& LocalRotation() const { return local_.rotation; }
    const Vec3& LocalScale() const { return local_.scale; }
    Vec3 LocalEuler() const;
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalEuler(const Vec3& degrees);
    void SetLocalScale(const Vec3& s);
    Mat4 WorldMatrix() const;
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 Euler() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEuler(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Bumped on every write of this object's own pose.
    std::uint64_t PoseStamp() const { return poseStamp_; }
    // Highest stamp along this object and its ancestors.
    std::uint64_t ChainPoseStamp() const;
    // Sets the local pose without bumping the stamp (physics writing back).
    void SetPoseFromPhysics(const Vec3& worldPosition, const Quat& worldRotation);

    // --- components ---
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy_) out.push_back(t);
        return out;
    }
    // Self first, then children depth first in order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        Walk(includeInactive, [&](Object& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        Walk(includeInactive, [&](Object& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }

    // Depth-first walk, parent before children. fn returns false to stop.
    // Skips inactive objects (and their subtrees) unless includeInactive.
    template <class Fn>
    bool Walk(bool includeInactive, Fn&& fn) {
        if (!includeInactive && !activeSelf_) return true;
        if (!fn(*this)) return false;
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (!children_[i]->Walk(includeInactive, fn)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void TouchPose();
    // Takes a new subtree stamp for this object and every ancestor.
    void TouchSubtree();
    Mat4 ParentWorld() const;

    Scene* scene_;
    LifeToken life_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool markedForDestroy_ = false;
    bool survivesLoad_ = false;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LocalPose local_;
    std::uint64_t poseStamp_ = 0;
    std::uint64_t subtreeStamp_ = 0;

    // Marked for destruction, itself or through an ancestor: kept up to date
    // on marking, creation and re-parenting so the check needs no walk.
    bool doomed_ = false;
    void SetDoomedBelow(bool inherited);
    // World pose caches. Every pose write, the physics write-back included,
    // takes a new tick of the scene's transform clock; a cached value is good
    // while no object on the chain was written after it was computed. The
    // world matrix and the world rotation are kept apart, each worked out
    // when it is asked for: a bone whose rotation physics reads every frame
    // need not have its matrix made too.
    struct CacheTime {
        std::uint64_t at = 0;         // the clock when the value was computed; 0: nothing cached
        std::uint64_t checkedAt = 0;  // the clock when the chain was last found unchanged since
    };
    std::uint64_t transformTick_ = 0;
    mutable CacheTime worldCached_;
    mutable CacheTime rotationCached_;
    mutable Mat4 cachedWorld_{1.f};
    mutable Quat cachedRotation_{1.f, 0.f, 0.f, 0.f};
    void TouchTransform();
    bool CacheFresh(CacheTime& cached) const;
    void RefreshWorld() const;
    void RefreshRotation() const;
};

}  // namespace engine
