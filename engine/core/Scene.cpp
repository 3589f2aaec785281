/*
 * Keeps the object tree, moves components through created, enabled, disabled and destroyed, and
 * runs the frame that drives them. New trees pass through InitialiseTrees when the outermost build
 * ends; RefreshComponent then switches enabledNow_ and fills or empties slots of updateOrder_. The
 * phases in Step read index lists derived from that order, remade once marked stale. Destroy marks
 * and queues, and the removal follows at the end of Step, before the order is compacted. Because
 * hooks can alter the tree, work is collected in weak references before they are called.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
}

Scene::Scene() : routines_(*this) {}

Scene::~Scene() {
    // Objects must go while the other members still exist, since disabling them uses routines_ and
    // updateOrder_, and their hooks may call back into the scene.
    Clear();
}

// ---------------------------------------------------------------- building

void Scene::BeginBuild() {
    // Builds nest. An Instantiate inside a scene build raises the depth from 1 to 2, and its
    // EndBuild returns at 1, leaving initialisation to the outer call.
    ++buildDepth_;
}

void Scene::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Callbacks below may start new builds; they are complete builds of their own.
    std::vector<Weak<Object>> roots;
    // The list is emptied before any callback runs, so a build started by one collects only its
    // own roots.
    roots.swap(buildRoots_);
    InitialiseTrees(roots);
}

void Scene::Register(Object& o) {
    if (buildDepth_ > 0)
        buildRoots_.emplace_back(&o);
    else
        InitialiseTree(o);
}

Object& Scene::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *obj;
    ref.parent_ = parent;
    // A child added under a doomed parent is doomed from the start, as it will be removed together
    // with that parent.
    ref.doomed_ = parent && parent->doomed_;
    (parent ? parent->children_ : roots_).push_back(std::move(obj));
    ref.TouchPose();
    ref.TouchSubtree();
    Register(ref);
    return ref;
}

Object& Scene::Instantiate(const Template& tpl, Object* parent, std::optional<Vec3> position) {
    BeginBuild();
    Object& root = CreateObject(tpl.name, parent);
    if (tpl.build) tpl.build(root);
    // The position is set before EndBuild, so OnCreated already sees it.
    if (position) root.SetPosition(*position);
    EndBuild();
    return root;
}

void Scene::InitialiseTree(Object& root) {
    if (buildDepth_ > 0) {
        buildRoots_.emplace_back(&root);
        return;
    }
    InitialiseTrees({Weak<Object>(&root)});
}

namespace {
// Sibling indices from the scene root down to o: comparing two of these
// orders objects as a depth-first walk of the scene meets them.
std::vector<int> HierarchyPath(const Object& o) {
    std::vector<int> path;
    // Indices are gathered from the object upwards, hence the reverse. Vectors compare element by
    // element, so {0, 2} sorts before {1}, and {1} before {1, 0}: a parent comes before its
    // children.
    for (const Object* x = &o; x; x = x->Parent()) path.push_back(x->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

void Scene::InitialiseTrees(const std::vector<Weak<Object>>& roots) {
    // One building call may have made several trees (a scene build makes many
    // roots), registered in creation order. Take each tree once, drop those
    // inside another, and put them in hierarchy order: every component of the
    // whole call is created before any of them is enabled.
    std::vector<Object*> trees;
    for (const auto& w : roots)
        if (Object* o = w.Get()) trees.push_back(o);
    // This sort is by address and serves only the removal of duplicates and the binary search
    // below. Hierarchy order is established afterwards from the paths.
    std::sort(trees.begin(), trees.end());
    trees.erase(std::unique(trees.begin(), trees.end()), trees.end());
    auto insideAnother = [&](Object* o) {
        for (Object* p = o->Parent(); p; p = p->Parent())
            if (std::binary_search(trees.begin(), trees.end(), p)) return true;
        return false;
    };
    std::vector<Object*> tops;
    for (Object* o : trees)
        if (!insideAnother(o)) tops.push_back(o);
    if (tops.size() > 1) {
        std::vector<std::pair<std::vector<int>, Object*>> keyed;
        keyed.reserve(tops.size());
        for (Object* o : tops) keyed.emplace_back(HierarchyPath(*o), o);
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i < keyed.size(); ++i) tops[i] = keyed[i].second;
    }
    std::vector<Weak<Object>> order(tops.begin(), tops.end());

    // Created: every component of the active trees not created yet, in
    // hierarchy order. Collected first, since OnCreated may change the tree.
    std::vector<Weak<Component>> pending;
    for (Object* top : tops) {
        if (!top->ActiveInHierarchy()) continue;
        top->Walk(false, [&](Object& o) {
            for (auto& c : o.components_)
                if (!c->created_) pending.emplace_back(c.get());
            return true;
        });
    }
    for (auto& w : pending) {
        Component* c = w.Get();
        // Checked again because an earlier OnCreated may have destroyed this component, created it
        // through a nested initialisation, or deactivated its object.
        if (!c || c->created_ || !c->object_->ActiveInHierarchy()) continue;
        // Set before the hook, so a nested initialisation started by OnCreated does not create the
        // component a second time.
        c->created_ = true;
        c->createdFrame_ = time_.frameCount;
        c->OnCreated();
    }
    // Enabled, in the same order.
    for (auto& w : order)
        if (Object* o = w.Get()) RefreshTree(*o);
}

void Scene::RefreshTree(Object& root) {
    if (buildDepth_ > 0) {
        // During a build the refresh is put off: the tree joins the build's roots, and
        // InitialiseTrees refreshes it once its components are created.
        buildRoots_.emplace_back(&root);
        return;
    }
    std::vector<Weak<Component>> all;
    // Inactive objects are included, since a tree that has just been deactivated holds the very
    // components that must now be disabled.
    root.Walk(true, [&](Object& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
        return true;
    });
    for (auto& w : all)
        if (Component* c = w.Get()) RefreshComponent(*c);
}

void Scene::RefreshComponent(Component& c) {
    if (buildDepth_ > 0 && !c.created_) return;
    const bool want = c.created_ && c.enabledSelf_ && !c.removing_ && c.object_->ActiveInHierarchy();
    if (want == c.enabledNow_) return;
    // Written before the hooks run, so a nested refresh that wants the same state returns at the
    // test above instead of calling the hook twice.
    c.enabledNow_ = want;
    if (want) {
        c.enabledFrame_ = time_.frameCount;
        // A component joins at the back, so one that is disabled and enabled again loses its
        // former place in the enable order.
        c.updateSlot_ = updateOrder_.size();
        updateOrder_.push_back(&c);
        MarkRunSlotsStale();
        c.OnEnabled();
    } else {
        if (c.updateSlot_ != kNoSlot && c.updateSlot_ < updateOrder_.size() &&
            updateOrder_[c.updateSlot_] == &c) {
            // The slot is emptied rather than erased, because a phase may be walking indices into
            // this vector. CompactUpdateList closes the holes later.
            updateOrder_[c.updateSlot_] = nullptr;
            updateHoles_ = true;
            MarkRunSlotsStale();
        }
        c.updateSlot_ = kNoSlot;
        c.OnDisabled();
        // Cancelling after OnDisabled also ends routines which that hook started.
        routines_.CancelOwnedBy(c);
    }
}

// ------------------------------------------------------------- destruction

void Scene::Destroy(Object& object, float delay) {
    if (delay > 0.f) {
        // A delayed request leaves the object unmarked, so it stays visible to searches and keeps
        // updating until its time comes.
        delayedDestroy_.push_back({Weak<Object>(&object), time_.time + delay});
        return;
    }
    if (object.markedForDestroy_) return;
    object.markedForDestroy_ = true;
    object.SetDoomedBelow(object.parent_ && object.parent_->doomed_);
    pendingObjectDestroy_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.markedForDestroy_) return;
    component.markedForDestroy_ = true;
    component.object_->TouchSubtree();
    pendingComponentDestroy_.emplace_back(&component);
}

std::unique_ptr<Object> Scene::DetachFromParent(Object& o) {
    if (o.parent_) o.parent_->TouchSubtree();
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    // The object must be present in its parent's list, or in roots_ if it has no parent. Ownership
    // moves to the caller before the empty slot is erased.
    std::unique_ptr<Object> self = std::move(*it);
    list.erase(it);
    return self;
}

void Scene::DestroyNow(Object& o) {
    // Children first: disable, then destroyed.
    std::vector<Weak<Object>> order;
    o.Walk(true, [&](Object& x) {
        order.emplace_back(&x);
        return true;
    });
    // A walk that meets parent A, then its children B and C, becomes C, B, A.
    std::reverse(order.begin(), order.end());
    for (auto& w : order) {
        Object* x = w.Get();
        if (!x) continue;
        x->markedForDestroy_ = true;
        x->doomed_ = true;
        for (auto& c : x->components_) {
            // Makes RefreshComponent want the disabled state whatever the enabled flag says. This
            // whole pass ends before the first OnDestroyed, so no component of the subtree is
            // still enabled by then.
            c->removing_ = true;
            RefreshComponent(*c);
        }
    }
    for (auto& w : order) {
        Object* x = w.Get();
        if (!x) continue;
        for (auto& c : x->components_) {
            if (c->destroyedCalled_) continue;
            // Set before the hook to keep OnDestroyed to one call even if destruction is entered
            // again. A component that was never created gets no call.
            c->destroyedCalled_ = true;
            if (c->created_) c->OnDestroyed();
        }
    }
    // The callbacks above may have re-parented the object; detach from wherever it is now.
    std::unique_ptr<Object> self = DetachFromParent(o);
    self.reset();
}

void Scene::DestroyComponentNow(Component& c) {
    c.removing_ = true;
    RefreshComponent(c);
    if (!c.destroyedCalled_) {
        c.destroyedCalled_ = true;
        if (c.created_) c.OnDestroyed();
    }
    c.object_->TouchSubtree();
    auto& list = c.object_->components_;
    // Looked up only now, since the hooks above may have changed the component list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Scene::ProcessDestruction() {
    if (!delayedDestroy_.empty()) {
        std::vector<Delayed> keep;
        auto due = std::move(delayedDestroy_);
        delayedDestroy_.clear();
        for (auto& d : due) {
            Object* o = d.object.Get();
            if (!o) continue;
            // A due object goes through the ordinary Destroy and is removed by RemovePending in
            // this same call. Entries whose object is already gone are dropped.
            if (TimeReached(time_.time, d.due))
                Destroy(*o);
            else
                keep.push_back(d);
        }
        for (auto& k : keep) delayedDestroy_.push_back(k);
    }
    RemovePending();
}

void Scene::RemovePending() {
    // OnDestroyed may destroy more; keep going until nothing is pending.
    while (!pendingObjectDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        // The batch is taken out first, so requests made by hooks land in the emptied list and are
        // handled in the next round.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& w : comps)
            if (Component* c = w.Get()) DestroyComponentNow(*c);
        auto objs = std::move(pendingObjectDestroy_);
        pendingObjectDestroy_.clear();
        for (auto& w : objs)
            if (Object* o = w.Get()) DestroyNow(*o);
    }
}

void Scene::SurviveSceneLoads(Object& object) {
    // A scene load tests survivesLoad_ on roots alone, so a child has to become a root to be kept.
    if (object.parent_) object.SetParent(nullptr, true);
    object.survivesLoad_ = true;
}

void Scene::Clear() {
    pendingLoad_.reset();
    while (!roots_.empty()) DestroyNow(*roots_.back());
    // Hooks run by the loop may have queued more requests; with every root gone, these entries are
    // discarded.
    pendingObjectDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedDestroy_.clear();
    CompactUpdateList();
}

// ----------------------------------------------------------------- lookups

Object* Scene::FindObject(std::string_view name, bool includeInactive) {
    Object* found = nullptr;
    Walk(includeInactive, [&](Object& o) {
        // Only the object's own mark is tested here, whereas WalkLive skips the whole subtree of a
        // marked object.
        if (o.Name() == name && !o.markedForDestroy_) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> Scene::FindObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    WalkLive([&](Object& o) {
        if (o.Tag() == tag) out.push_back(&o);
        return true;
    });
    return out;
}

// ------------------------------------------------------------------- frame

void Scene::CompactUpdateList() {
    if (!updateHoles_) return;
    updateHoles_ = false;
    // Slots A, null, B, null, C become A, B, C: the order is kept, and C's updateSlot_ changes
    // from 4 to 2. Step does this after its phases, because moving components would make the index
    // lists point at the wrong ones.
    std::size_t w = 0;
    for (std::size_t r = 0; r < updateOrder_.size(); ++r) {
        if (!updateOrder_[r]) continue;
        updateOrder_[w] = updateOrder_[r];
        updateOrder_[w]->updateSlot_ = w;
        ++w;
    }
    updateOrder_.resize(w);
    MarkRunSlotsStale();
}

void Scene::RemakeRunSlots() {
    runSlotsStale_ = false;
    firstFrameSlots_.clear();
    updateSlots_.clear();
    for (std::size_t i = 0; i < updateOrder_.size(); ++i) {
        const Component* c = updateOrder_[i];
        if (!c) continue;
        if (!c->firstFrameDone_) firstFrameSlots_.push_back(i);
        // A component still waiting for its first frame is listed here too, so it can get
        // OnFirstFrame and OnUpdate in the same frame without another rebuild.
        if (!c->noUpdate_) updateSlots_.push_back(i);
    }
}

void Scene::RemakeLateSlots() {
    lateSlotsStale_ = false;
    lateSlots_.clear();
    for (std::size_t i = 0; i < updateOrder_.size(); ++i)
        if (const Component* c = updateOrder_[i]; c && !c->noLateUpdate_) lateSlots_.push_back(i);
}

// Each phase takes part only of the order as it stood when the phase began.
void Scene::RunFirstFrames(std::uint64_t frame) {
    for (const std::size_t i : firstFrameSlots_) {
        Component* c = i < updateOrder_.size() ? updateOrder_[i] : nullptr;
        // The component must have been created and enabled in an earlier frame: enabled during
        // frame 7, it has its first frame in frame 8 at the earliest.
        if (!c || c->firstFrameDone_ || c->enabledFrame_ >= frame || c->createdFrame_ >= frame) continue;
        if (c->markedForDestroy_ || c->object_->IsMarkedForDestroy()) continue;
        c->firstFrameDone_ = true;
        // Only flags are set here; the list being walked stays as it is until a later phase start
        // rebuilds it.
        MarkRunSlotsStale();
        c->OnFirstFrame();
    }
}

// One update phase over its runnable slots: a component whose class keeps
// the base's hook (skip set by it) leaves the phase's list at the next rebuild.
template <class Hook>
void Scene::RunPhase(const std::vector<std::size_t>& slots, bool Component::*skip, bool& stale, Hook hook) {
    for (const std::size_t i : slots) {
        Component* c = i < updateOrder_.size() ? updateOrder_[i] : nullptr;
        // An earlier hook may have emptied this slot. Components enabled during the phase take new
        // slots at the back, which this list does not contain.
        if (!c || c->*skip || !c->enabledNow_ || !c->firstFrameDone_) continue;
        if (c->markedForDestroy_ || c->object_->IsMarkedForDestroy()) continue;
        hook(*c);
        if (c->*skip) stale = true;
    }
}

void Scene::RunUpdates() {
    RunPhase(updateSlots_, &Component::noUpdate_, runSlotsStale_, [](Component& c) { c.OnUpdate(); });
}

void Scene::RunLateUpdates() {
    RunPhase(lateSlots_, &Component::noLateUpdate_, lateSlotsStale_, [](Component& c) { c.OnLateUpdate(); });
}

void Scene::Step(float dt) {
    time_.Advance(dt);
    const std::uint64_t frame = time_.frameCount;

    phase_ = FramePhase::Input;
    for (auto& s : systems_) s->OnInput(*this);

    phase_ = FramePhase::Physics;
    for (auto& s : systems_) s->OnPhysics(*this, dt);

    // Only components enabled before this phase take part in it.
    phase_ = FramePhase::Updates;
    if (runSlotsStale_) RemakeRunSlots();
    RunFirstFrames(frame);
    RunUpdates();

    phase_ = FramePhase::Routines;
    routines_.RunTimed();
    for (auto& s : systems_) s->OnAfterUpdate(*this, dt);

    phase_ = FramePhase::LateUpdates;
    // Rebuilt here because updates and routines may have enabled components since the frame began.
    // One whose first frame has not run is still passed over by RunPhase.
    if (lateSlotsStale_) RemakeLateSlots();
    RunLateUpdates();

    phase_ = FramePhase::EndOfFrame;
    for (auto& s : systems_) s->OnBeforeRender(*this);
    for (auto& s : systems_) s->OnRender(*this);
    for (auto& s : systems_) s->OnAfterRender(*this);
    routines_.RunEndOfFrame();

    phase_ = FramePhase::Destruction;
    ProcessDestruction();
    ProcessSceneLoad();
    // Comes last because both the destruction and the scene load can empty slots.
    CompactUpdateList();
    phase_ = FramePhase::Idle;
}

// ----------------------------------------------------------- scene loading

void Scene::SetBuildList(std::vector<SceneBuilder> builders) {
    buildList_ = std::move(builders);
}

void Scene::LoadInitialScene(int buildIndex) {
    pendingLoad_ = buildIndex;
    ProcessSceneLoad();
}

void Scene::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        log::Warning("Scene with build index " + std::to_string(buildIndex) + " does not exist");
        return;
    }
    // There is one pending request, so a later call in the same frame replaces an earlier one.
    pendingLoad_ = buildIndex;
}

void Scene::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    const int index = *pendingLoad_;
    // Cleared before any hook or builder runs, so a load requested by one of them is kept for the
    // end of a later frame.
    pendingLoad_.reset();
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        log::Warning("Scene with build index " + std::to_string(index) + " does not exist");
        return;
    }
    // Collected first, since DestroyNow removes entries from roots_ and its hooks may add or
    // re-parent others.
    std::vector<Weak<Object>> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoad_) doomed.emplace_back(r.get());
    for (auto& w : doomed)
        if (Object* o = w.Get()) DestroyNow(*o);
    // Destroys made by the callbacks above (say, of a survivor) are carried
    // out now rather than dropped, which would leave them marked for good.
    RemovePending();
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const Delayed& d) { return !d.object; }),
                          delayedDestroy_.end());
    // Updated before the build, so that the builder and the OnCreated hooks already read the new
    // index, and ReloadActiveScene called there asks for this scene.
    activeSceneIndex_ = index;
    ++sceneLoads_;
    BeginBuild();
    buildList_[index](*this);
    EndBuild();
}

// ------------------------------------------------------------ notifications

void Scene::NotifyApplicationPause(bool paused) {
    std::vector<Weak<Component>> targets;
    // The enable order is copied because a hook may enable components, which can reallocate
    // updateOrder_. Those enabled meanwhile are not notified, and those disabled or destroyed
    // meanwhile are skipped.
    for (Component* c : updateOrder_)
        if (c) targets.emplace_back(c);
    for (auto& w : targets)
        if (Component* c = w.Get(); c && c->enabledNow_) c->OnApplicationPause(paused);
}

void Scene::NotifyApplicationQuit() {
    std::vector<Weak<Component>> targets;
    for (Component* c : updateOrder_)
        if (c) targets.emplace_back(c);
    // A component disabled by an earlier quit hook gets no call of its own.
    for (auto& w : targets)
        if (Component* c = w.Get(); c && c->enabledNow_) c->OnApplicationQuit();
}

}  // namespace engine
