// An object's subtree stamp moves exactly when something in its subtree
// changes what a component search from it could find, and a search kept
// against the stamp answers what a fresh search would.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "support/TestWorld.h"

using engine::Object;

namespace {

// Gives a component search something to find; it needs no behaviour.
class Marker : public engine::Component {};

// Root holds Mid, which holds Leaf; Other is a separate root. The pointers do not own the objects,
// and leaf is invalid once a change has removed it.
struct Tree {
    Object* root;
    Object* mid;
    Object* leaf;
    Object* other;
};

struct StampCase {
    std::string name;
    std::function<void(engine::Scene&, Tree&)> act;
    // The full set: an object missing from it must keep its stamp.
    std::set<std::string> moved;  // objects whose stamp changes
};

class SubtreeStamps : public testing::TestWithParam<StampCase> {};

TEST_P(SubtreeStamps, MoveAlongTheChainOfWhatChanged) {
    testing_support::TestWorld w;
    Object& root = w.scene.CreateObject("Root");
    Object& mid = root.AddChild("Mid");
    Object& leaf = mid.AddChild("Leaf");
    leaf.AddComponent<Marker>();
    Object& other = w.scene.CreateObject("Other");
    Tree tree{&root, &mid, &leaf, &other};
    // Runs the first frame before the stamps are read, so that only the change under test lies
    // between the two readings.
    w.Step();
    // Weak references, because a change may remove one of the objects before the second reading.
    std::map<std::string, engine::Weak<Object>> all{
        {"Root", &root}, {"Mid", &mid}, {"Leaf", &leaf}, {"Other", &other}};
    std::map<std::string, std::uint64_t> before;
    for (auto& [name, o] : all) before[name] = o->SubtreeStamp();

    GetParam().act(w.scene, tree);

    std::set<std::string> moved;
    for (auto& [name, o] : all)
        if (o && o->SubtreeStamp() != before[name]) moved.insert(name);
    EXPECT_EQ(moved, GetParam().moved);
}

// A change moves the stamp of the object it happens on and of each ancestor. Reparenting touches
// two chains: Root and Mid lose Leaf, Other gains it, and Leaf itself moves too. Switching a
// component off moves nothing, unlike switching an object off.
INSTANTIATE_TEST_SUITE_P(
    Changes, SubtreeStamps,
    testing::Values(
        StampCase{"ComponentAdded",
                  [](engine::Scene&, Tree& t) { t.leaf->AddComponent<Marker>(); },
                  {"Root", "Mid", "Leaf"}},
        StampCase{"ComponentMarkedForRemoval",
                  [](engine::Scene& s, Tree& t) { s.Destroy(*t.leaf->GetComponent<Marker>()); },
                  {"Root", "Mid", "Leaf"}},
        StampCase{"ChildMade", [](engine::Scene&, Tree& t) { t.mid->AddChild("New"); }, {"Root", "Mid"}},
        StampCase{"ObjectRemoved",
                  [](engine::Scene& s, Tree& t) {
                      s.Destroy(*t.leaf);
                      // Destroy only marks the object; the frame carries out the removal.
                      s.Step(1.f / 60.f);
                  },
                  {"Root", "Mid"}},
        StampCase{"SwitchedOff", [](engine::Scene&, Tree& t) { t.mid->SetActive(false); }, {"Root", "Mid"}},
        StampCase{"Reparented",
                  [](engine::Scene&, Tree& t) { t.leaf->SetParent(t.other); },
                  {"Root", "Mid", "Leaf", "Other"}},
        StampCase{"PoseWritten",
                  [](engine::Scene&, Tree& t) {
                      // A pose has no bearing on what a component search finds, so kept searches
                      // stay valid while objects move.
                      t.leaf->SetLocalPosition({1.f, 2.f, 3.f});
                  },
                  {}},
        StampCase{"ComponentSwitchedOff",
                  [](engine::Scene&, Tree& t) { t.leaf->GetComponent<Marker>()->SetEnabled(false); },
                  {}},
        StampCase{"FramesGoBy", [](engine::Scene& s, Tree&) { s.Step(1.f / 60.f); }, {}}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.name; });

}  // namespace
