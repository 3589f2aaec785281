// Integration: the level and session milestones.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/integration/Integration.h"

namespace game {

namespace {
// What a level and a session milestone send alike, in this order: the
// analytics event, the started Singular's event with its log line, Adjust's,
// and Tenjin's when it has an instance. Kochava's event and the closing log
// lines differ between the two and stay with their callers.
void SendMilestoneToFirstServices(engine::Services* layer, bool tenjinInstance, const std::string& firebase,
                                  const std::string& singular, const std::string& adjust,
                                  const std::string& tenjin) {
    if (layer) layer->Firebase().LogEvent(firebase);
    // Singular is asked whether it has started, and Tenjin depends on the flag StartTenjin sets in
    // this run. Firebase and Adjust need only the layer.
    if (layer && layer->Singular().Started()) {
        layer->Singular().Event(singular);
        engine::log::Info("Singular Level Triggered " + singular);
    }
    if (layer) layer->Adjust().Event(adjust);
    if (layer && tenjinInstance) layer->Tenjin().Event(tenjin);
}
}  // namespace

// Walks the whole list instead of stopping at the first threshold not reached, so the thresholds
// need not be sorted. With {5, 10, 20}, level 12 passes indexes 0 and 1, and both are sent if
// their flags are still 1.
void Integration::OnLevelReached(int levelNumber) {
    if (!apiData) return;
    const APIData& a = *apiData;
    engine::KeyValueStore& store = GetScene().Store();
    engine::Services* layer = Layer();
    for (std::size_t i = 0; i < a.SingularTriggerLevelReached.size(); ++i) {
        const int index = static_cast<int>(i);
        // A stored flag of 1 means the milestone is still to be sent; any other value skips it.
        if (levelNumber < a.SingularTriggerLevelReached[i] || keys::EventLevelReached.Read(store, index) != 1)
            continue;
        // All five names are looked up before any is tested, so each list that is too short gets
        // its own warning in the same pass.
        const std::string* firebase =
            NameAt(a.FirebaseTriggeredLevelReachedEventname, "FirebaseTriggeredLevelReachedEventname", i);
        const std::string* singular =
            NameAt(a.SingularTriggerLevelReachedEventname, "SingularTriggerLevelReachedEventname", i);
        const std::string* adjust =
            NameAt(a.AdjustTriggeredLevelReachedEventname, "AdjustTriggeredLevelReachedEventname", i);
        const std::string* tenjin =
            NameAt(a.TenjinTriggeredLevelReachedEventname, "TenjinTriggeredLevelReachedEventname", i);
        const std::string* kochava =
            NameAt(a.kochavaTriggerLevelReachedEventname, "kochavaTriggerLevelReachedEventname", i);
        // One missing name holds back the whole milestone, so no service gets it while others miss
        // out. The flag stays 1, so the next call that passes this threshold tries again and warns
        // again.
        if (!firebase || !singular || !adjust || !tenjin || !kochava) continue;
        SendMilestoneToFirstServices(layer, tenjinInstance, *firebase, *singular, *adjust, *tenjin);
        engine::log::Info("Firebase Level Triggered " + *firebase);
        if (layer) layer->Kochava().Event(*kochava);
        engine::log::Info("Event Level Triggered " + *singular);
        // Cleared only after the sends, but also when there is no layer: a milestone passed in
        // such a world counts as sent and is not repeated later.
        keys::EventLevelReached.Write(store, index, 0);
    }
}

// Works like OnLevelReached, with its own thresholds, name lists and stored flags, so level 3 and
// session 3 do not affect each other. With thresholds {1, 3, 7}, session 3 passes indexes 0 and 1,
// and index 0 is skipped if an earlier session sent it.
void Integration::OnSessionReached(int sessionNumber) {
    if (!apiData) return;
    const APIData& a = *apiData;
    engine::KeyValueStore& store = GetScene().Store();
    engine::Services* layer = Layer();
    for (std::size_t i = 0; i < a.kochavaTriggerSessionReached.size(); ++i) {
        const int index = static_cast<int>(i);
        const int threshold = a.kochavaTriggerSessionReached[i];
        if (sessionNumber < threshold || keys::EventSessionReached.Read(store, index) != 1) continue;
        const std::string* firebase =
            NameAt(a.FirebaseTriggeredSessionReachedEventname, "FirebaseTriggeredSessionReachedEventname", i);
        const std::string* singular =
            NameAt(a.SingularTriggerSessionReachedEventname, "SingularTriggerSessionReachedEventname", i);
        const std::string* adjust =
            NameAt(a.AdjustTriggeredSessionReachedEventname, "AdjustTriggeredSessionReachedEventname", i);
        const std::string* tenjin =
            NameAt(a.TenjinTriggeredSessionReachedEventname, "TenjinTriggeredSessionReachedEventname", i);
        const std::string* kochava =
            NameAt(a.kochavaTriggerSessionReachedEventname, "kochavaTriggerSessionReachedEventname", i);
        // Skipped before anything is sent or written, so the milestone stays pending.
        if (!firebase || !singular || !adjust || !tenjin || !kochava) continue;
        SendMilestoneToFirstServices(layer, tenjinInstance, *firebase, *singular, *adjust, *tenjin);
        engine::log::Info("Kochava Session Triggered " + std::to_string(threshold));
        engine::log::Info(std::to_string(index) + "  th session event");
        if (layer) layer->Kochava().Event(*kochava);
        // Written per index, so the other milestones in the list keep their own state.
        keys::EventSessionReached.Write(store, index, 0);
    }
}

}  // namespace game
