// The fight's look keeps each fighter's rig between frames; whatever happens
// to the fighter's subtree, the kept answer is the one a fresh search gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/PoseRig.h"
#include "game/battle/RigLookup.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::PoseRig;

namespace {

// Runs one RigLookup through a chain of scene changes and, after each, compares its answer for two
// objects with GetComponentInChildren on the same object. The steps share one scene and one
// Fighter, so each starts from what the earlier ones left and their order matters. The lookup is
// built once, outside the loop, so an answer kept from one step shows up in the next if it has
// gone stale.
struct Fighter {
    Object* root;
    Object* body;
};

struct Step {
    std::string what;
    std::function<void(engine::Scene&, Fighter&)> act;
};

TEST(RigLookup, AnswersAsAFreshSearchThroughEveryChange) {
    testing_support::TestWorld w;
    Object& root = w.scene.CreateObject("Unit");
    Object& body = root.AddChild("Body");
    body.AddComponent<PoseRig>();
    Fighter f{&root, &body};
    Object& stranger = w.scene.CreateObject("Stranger");
    stranger.AddComponent<PoseRig>();

    const std::vector<Step> steps = {
        {"as built", [](engine::Scene&, Fighter&) {}},
        {"frames pass", [](engine::Scene& s, Fighter&) { s.Step(1.f / 60.f); }},
        {"body switched off", [](engine::Scene&, Fighter& f) { f.body->SetActive(false); }},
        {"body back on", [](engine::Scene&, Fighter& f) { f.body->SetActive(true); }},
        {"a rig on the root comes first",
         [](engine::Scene&, Fighter& f) { f.root->AddComponent<PoseRig>(); }},
        {"the root's rig marked for removal",
         [](engine::Scene& s, Fighter& f) { s.Destroy(*f.root->GetComponent<PoseRig>()); }},
        {"removal carried out", [](engine::Scene& s, Fighter&) { s.Step(1.f / 60.f); }},
        {"body moved away",
         [](engine::Scene& s, Fighter& f) { f.body->SetParent(s.FindObject("Stranger")); }},
        {"a new body",
         [](engine::Scene&, Fighter& f) {
             // Points f.body at the new child because the next step destroys through it; the rig
             // sits a level lower, on Deep, so the search has to go below direct children.
             f.body = &f.root->AddChild("Body2");
             f.body->AddChild("Deep").AddComponent<PoseRig>();
         }},
        {"the new body destroyed",
         [](engine::Scene& s, Fighter& f) {
             s.Destroy(*f.body);
             s.Step(1.f / 60.f);
         }},
    };
    game::RigLookup lookup;
    for (const Step& step : steps) {
        step.act(w.scene, f);
        EXPECT_EQ(lookup.Of(root), root.GetComponentInChildren<PoseRig>()) << step.what;
        // One lookup serves both objects, so this also catches answers mixed up between them,
        // above all once Body has moved under Stranger.
        EXPECT_EQ(lookup.Of(stranger), stranger.GetComponentInChildren<PoseRig>()) << step.what;
    }
}

}  // namespace
