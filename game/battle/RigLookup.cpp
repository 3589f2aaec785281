/*
 * Caches each fighter's rig by address, and searches the subtree again when the fighter or its
 * stamp no longer matches.
 */
#include "game/battle/RigLookup.h"

#include "engine/anim/PoseRig.h"
#include "engine/core/Object.h"

namespace game {

namespace {
// Past this many fighters known, the ones removed since are dropped.
constexpr std::size_t kTidyAt = 64;
}  // namespace

// A missing rig is remembered too, so a fighter without one isn't searched again until its subtree
// changes.
engine::PoseRig* RigLookup::Of(engine::Object& fighter) {
    const auto it = entries_.find(&fighter);
    if (it != entries_.end() && it->second.fighter.Get() == &fighter &&
        it->second.at == fighter.SubtreeStamp())
        return it->second.rig.Get();
    // Runs for new addresses alone and drops just the dead, so living fighters can take the map
    // past the limit.
    if (it == entries_.end() && entries_.size() >= kTidyAt) DropGone();
    Entry& entry = entries_[&fighter];
    entry.fighter.Reset(&fighter);
    entry.at = fighter.SubtreeStamp();
    entry.rig.Reset(fighter.GetComponentInChildren<engine::PoseRig>());
    return entry.rig.Get();
}

void RigLookup::DropGone() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = it->second.fighter ? std::next(it) : entries_.erase(it);
}

}  // namespace game
