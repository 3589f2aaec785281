#pragma once
// Records the board's events, generic and board families and the squad
// events a drop leads to, as lines in the order they were raised:
//   "input.down", "input.drag", "input.up", "input.resetSlide",
//   "board.down u0", "board.drag u0", "board.up u0", "board.changeDragged u0",
//   "board.grab u0 null", "board.merge u0 u4", "board.replace u0 u4",
//   "merged u0 u4 4", "replace u0 8".
// Units are named by their objects. The tape subscribes after the board
// logic, so on one event it hears of it after the logic did.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "support/BoardWorld.h"

namespace board_test {

struct DragSample {
    engine::Vec3 point;
    engine::Vec3 delta;
    bool moved;
};

class EventTape {
public:
    explicit EventTape(testing_support::BoardWorld& w) {
        game::InputFeature& in = w.Pointer();
        game::MergeFeature& m = w.Merge();
        game::CharactersFeature& c = w.Characters();
        subs_.push_back(in.OnButtonDown.Subscribe([this](engine::Vec3 p) {
            downPoints.push_back(p);
            Add("input.down");
        }));
        subs_.push_back(in.OnButtonUp.Subscribe([this](engine::Vec3 p) {
            upPoints.push_back(p);
            Add("input.up");
        }));
        subs_.push_back(in.OnDrag.Subscribe([this](engine::Vec3 p, engine::Vec3 d, bool moved) {
            drags.push_back({p, d, moved});
            Add("input.drag");
        }));
        subs_.push_back(in.OnResetSlide.Subscribe([this] { Add("input.resetSlide"); }));
        subs_.push_back(
            m.OnButtonDown.Subscribe([this](engine::Vec3, engine::Object* go) { Add("board.down", go); }));
        subs_.push_back(
            m.OnDrag.Subscribe([this](engine::Vec3, engine::Object* go) { Add("board.drag", go); }));
        subs_.push_back(
            m.OnButtonUp.Subscribe([this](engine::Vec3, engine::Object* go) { Add("board.up", go); }));
        subs_.push_back(
            m.OnChangeDraggedGO.Subscribe([this](engine::Object* go) { Add("board.changeDragged", go); }));
        subs_.push_back(m.OnGrabObject.Subscribe(
            [this](engine::Object* go, engine::Object* second) { Add("board.grab", go, second); }));
        subs_.push_back(
            m.OnMerge.Subscribe([this](engine::Object* a, engine::Object* b) { Add("board.merge", a, b); }));
        subs_.push_back(m.OnReplace.Subscribe(
            [this](engine::Object* a, engine::Object* b) { Add("board.replace", a, b); }));
        subs_.push_back(
            c.OnCharactersMerged.Subscribe([this](game::CharacterRefs* a, game::CharacterRefs* b, int cell) {
                lines.push_back("merged " + Name(a) + " " + Name(b) + " " + std::to_string(cell));
            }));
        subs_.push_back(c.OnCharacterReplace.Subscribe([this](game::CharacterRefs* u, int cell) {
            lines.push_back("replace " + Name(u) + " " + std::to_string(cell));
        }));
    }

    // The lines that start with one of the prefixes, in order.
    std::vector<std::string> Only(std::initializer_list<const char*> prefixes) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            for (const char* p : prefixes)
                if (l.rfind(p, 0) == 0) {
                    out.push_back(l);
                    break;
                }
        return out;
    }
    // The two pointer families alone, without the pick-up's own events.
    std::vector<std::string> Pointer() const {
        return Only({"input.down", "input.drag", "input.up", "board.down", "board.drag", "board.up"});
    }
    void Clear() {
        lines.clear();
        drags.clear();
        downPoints.clear();
        upPoints.clear();
    }

    std::vector<std::string> lines;
    std::vector<DragSample> drags;
    std::vector<engine::Vec3> downPoints;
    std::vector<engine::Vec3> upPoints;

private:
    static std::string Name(const engine::Object* go) { return go ? go->Name() : "null"; }
    static std::string Name(const game::CharacterRefs* u) { return u ? u->GetObject().Name() : "null"; }
    void Add(const std::string& what) { lines.push_back(what); }
    void Add(const std::string& what, const engine::Object* a) { lines.push_back(what + " " + Name(a)); }
    void Add(const std::string& what, const engine::Object* a, const engine::Object* b) {
        lines.push_back(what + " " + Name(a) + " " + Name(b));
    }
    std::vector<engine::Subscription> subs_;
};

}  // namespace board_test
