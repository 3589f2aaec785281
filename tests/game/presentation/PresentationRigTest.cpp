// The presentation rig as the game scene builds it from the shipped assets:
// what stands where at the start, one level's shots through the real rig,
// and the scene.json fields it reads, refused with file, entry, field and
// value when wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetError.h"
#include "content/PresentationRigBuilder.h"
#include "content/SceneLayout.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/CameraFeature.h"
#include "game/presentation/DirectionLightFeature.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "support/AssetCopy.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec3;
using game::EnumLevelState;

namespace {
// Builds the presentation rig from the shipped assets and compares it with the layout those assets
// hold, then plays one level's camera shots through it. Expected numbers are mostly read from the
// same layout the rig is built from, so retuning the scene data does not by itself call for new
// constants here. The remaining tests leave the rig aside: they edit a copy of the assets, load
// it, and check either the error raised or the defaults filled in.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off; eps is the allowance per
// axis, not for the distance.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

const content::SceneLayout& Layout() {
    return testing_support::ShippedAssets()->scene;
}

// The rig with the level flow and a squad roster beside it, as in the game.
struct RigScene : testing_support::TestWorld {
    // The builder creates the camera feature and the brain itself, so they are looked up by type
    // once the build has ended. The level flow and the roster are made by hand because the tests
    // drive them directly.
    RigScene() {
        scene.BeginBuild();
        levels = &scene.CreateObject("Levels").AddComponent<game::LevelsFeature>();
        squad = &scene.CreateObject("Characters").AddComponent<game::CharactersFeature>();
        content::BuildPresentationRig(scene, *testing_support::ShippedAssets());
        scene.EndBuild();
        feature = scene.FindObjectOfType<game::CameraFeature>();
        brain = scene.FindObjectOfType<engine::CameraBrain>();
    }
    // at() throws on a bad index instead of reading past the list.
    engine::VirtualCamera& Cam(std::size_t i) const { return *feature->virtualCameras.at(i).Get(); }
    Object& Button() const { return *feature->startButton.Get(); }
    Object& View() const { return brain->GetObject(); }

    game::LevelsFeature* levels;
    game::CharactersFeature* squad;
    game::CameraFeature* feature = nullptr;
    engine::CameraBrain* brain = nullptr;
};
}  // namespace

TEST(PresentationRig, StartsOnTheBoardShotWithOnlyCameraZeroOnAndThePlayButtonShown) {
    RigScene w;
    const content::SceneLayout& layout = Layout();
    ASSERT_NE(w.feature, nullptr);
    ASSERT_NE(w.brain, nullptr);
    // The size checks are fatal because the loop below indexes these lists from 0 to 3.
    ASSERT_EQ(w.feature->virtualCameras.size(), 4u);
    ASSERT_EQ(w.feature->defaultMergeCamTransform.size(), 4u);

    Object& main = w.View();
    EXPECT_EQ(main.Tag(), "MainCamera");
    EXPECT_EQ(engine::Camera::Main(w.scene), main.GetComponent<engine::Camera>());
    EXPECT_EQ(w.feature->cameraBrain.Get(), w.brain);
    EXPECT_FLOAT_EQ(w.brain->blendTime, layout.cameraBlendTime);
    ASSERT_EQ(w.brain->cameras.size(), 4u);
    // One index ties together the layout's poses and follow offsets, the feature's cameras and
    // merge poses, and the brain's list. Reordering one of them alone breaks the match.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(layout.cameraPoses[i].name);
        EXPECT_EQ(w.brain->cameras[i].Get(), &w.Cam(i)) << "the brain ranks them in the feature's order";
        EXPECT_EQ(w.Cam(i).GetObject().ActiveSelf(), i == 0);
        ExpectNear(w.Cam(i).GetObject().Position(), layout.cameraPoses[i].position);
        ExpectNear(w.feature->defaultMergeCamTransform[i]->Position(), layout.cameraPoses[i].position);
        ExpectNear(w.Cam(i).followOffset, layout.cameraFollow[i].offset);
    }
    // Compared as pointers: the camera must aim at that very transform, not at another one
    // standing in the same place.
    EXPECT_EQ(w.Cam(0).lookAt.Get(), w.feature->mergeCenterTransform.Get());
    ExpectNear(w.feature->mergeCenterTransform->Position(), layout.mergeCenter);

    Object& button = w.Button();
    EXPECT_EQ(button.Name(), "PlayButton");
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_NE(button.GetComponent<engine::UIImage>(), nullptr);
    auto* play = w.scene.FindObjectOfType<game::PlayLevelButtonFeature>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->playLevelBtn.Get(), button.GetComponent<engine::UIButton>());

    auto* light = w.scene.FindObjectOfType<game::DirectionLightFeature>();
    ASSERT_NE(light, nullptr);
    Object& sun = *light->directionLightTransform.Get();
    EXPECT_NE(sun.GetComponent<engine::DirectionalLight>(), nullptr);
    // Compares the angle between the two rotations, since one orientation can be written with
    // different Euler numbers.
    EXPECT_LT(engine::math::Angle(sun.Rotation(), engine::math::Euler(layout.sun.lobbyEuler)), 0.01f);
    EXPECT_FLOAT_EQ(light->xEuler, layout.sun.xEuler);
    EXPECT_FLOAT_EQ(light->yEuler, layout.sun.yEuler);
    EXPECT_FLOAT_EQ(light->rotateStepsCount, layout.sun.rotateStepsCount);

    // The first frame already renders the board shot: nothing to blend from.
    const Vec3 before = main.Position();
    // The position before the first step must already be the board shot's, so a blend starting
    // from elsewhere would show up as movement here.
    w.Step();
    ExpectNear(main.Position(), before);
    EXPECT_EQ(w.brain->ShownCamera(), &w.Cam(0));
    EXPECT_FALSE(w.brain->IsBlending());
}

TEST(PresentationRig, OneLevelOfShotsThroughTheRealRig) {
    RigScene w;
    const content::SceneLayout& layout = Layout();
    Object& unit = w.scene.CreateObject("Unit");
    // The height of 0.25 is there to be found again in the squad centre, which shows that the
    // centre takes the unit's y and not the ground's.
    unit.SetPosition({0.f, 0.25f, 0.f});
    // The unit is made after the build and entered in the roster by hand; it is the only one this
    // test adds.
    w.squad->characters.emplace_back(&unit.AddComponent<game::CharacterRefs>());
    w.Step();
    ASSERT_EQ(w.levels->state, EnumLevelState::Lobby);

    ASSERT_TRUE(engine::UISystem::ClickByName(w.scene, "PlayButton"));
    EXPECT_EQ(w.levels->state, EnumLevelState::Running);
    // The button goes off on the 30th step after the press, half a second at 60 steps a second.
    // Checking after 29 and again after 30 pins that frame exactly.
    w.Step(29);
    EXPECT_TRUE(w.Button().ActiveSelf()) << "still shown during the fly-over";
    w.Step();
    EXPECT_FALSE(w.Button().ActiveSelf());
    EXPECT_FALSE(engine::UISystem::ClickByName(w.scene, "PlayButton")) << "a hidden button takes no press";

    // The squad runs down the course and stops; once the blend and the
    // damping have settled the view rides at the run camera's offset from
    // the squad centre (the unit's height and z: one unit is the whole squad).
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.1 take the unit from z = 0 to about z = -6.
        unit.SetPosition(unit.Position() + Vec3(0.f, 0.f, -0.1f));
        w.Step();
    }
    // A second and a half with the unit at rest, so that what is measured next is the settled view
    // and not the lag behind a moving squad.
    w.Step(90);
    EXPECT_EQ(w.brain->ShownCamera(), &w.Cam(1));
    const Vec3 centre = w.feature->squadCenterTransform->Position();
    ExpectNear(centre, {0.f, 0.25f, unit.Position().z});
    // The wider tolerance leaves room for the small remainder that damping may still hold.
    ExpectNear(w.Cam(1).GetObject().Position(), centre + layout.cameraFollow[1].offset, 0.01f);
    // With the blend over, the view must coincide with the shown camera, so the tighter default
    // tolerance applies again.
    ExpectNear(w.View().Position(), w.Cam(1).GetObject().Position());

    // The sun reached its run pose.
    Object& sun = *w.scene.FindObjectOfType<game::DirectionLightFeature>()->directionLightTransform.Get();
    EXPECT_NEAR(sun.Euler().x, layout.sun.xEuler, kEps);

    w.levels->ChangeState(EnumLevelState::Fight);
    // One step is enough for the brain to pick the fight camera but not to finish the blend, so
    // the shown camera has changed while the view is still on its way.
    w.Step();
    EXPECT_EQ(w.brain->ShownCamera(), &w.Cam(2));
    EXPECT_TRUE(w.brain->IsBlending());

    w.levels->ChangeState(EnumLevelState::LevelComplete);
    // Follows LevelComplete with no step in between, so the return to the board must work even
    // when the earlier state never lasted a frame.
    w.levels->ChangeState(EnumLevelState::Lobby);
    // Sixty steps, one second, must be enough for the blend back to end, as the view is then
    // compared with the board pose itself.
    w.Step(60);
    EXPECT_EQ(w.brain->ShownCamera(), &w.Cam(0));
    EXPECT_TRUE(w.Button().ActiveSelf());
    ExpectNear(w.View().Position(), layout.cameraPoses[0].position);
    // The unit still stands near z = -6, so the centre is back at the origin because it was reset,
    // not because it followed the unit.
    ExpectNear(w.feature->squadCenterTransform->Position(), Vec3(0.f));
    EXPECT_LT(engine::math::Angle(sun.Rotation(), engine::math::Euler(layout.sun.lobbyEuler)), 0.01f);
}

TEST(PresentationRig, BadRigFieldsInSceneJsonNameFileEntryFieldAndValue) {
    using testing_support::AssetEdit;
    struct Case {
        const char* what;
        AssetEdit edit;
        // The entry is "scene" for a field at the top level, an indexed name such as "cameras[1]"
        // for a list item, or the section's name. The value is the JSON text as reported, so
        // strings keep their quotes, and {5, -5} for the drag plane reads [5.0,-5.0] while the
        // follow offset {0, 4} reads [0,4].
        std::string entry, field, value;
    };
    const Case cases[] = {
        {"blend time missing", AssetEdit::Erase("scene.json", "/cameraBlendTime"), "scene", "cameraBlendTime",
         ""},
        {"negative blend time", AssetEdit::Set("scene.json", "/cameraBlendTime", -0.5), "scene",
         "cameraBlendTime", "-0.5"},
        {"follow offset of two numbers", AssetEdit::Set("scene.json", "/cameras/1/followOffset", {0, 4}),
         "cameras[1]", "followOffset", "[0,4]"},
        {"damping as text", AssetEdit::Set("scene.json", "/cameras/2/damping", "soft"), "cameras[2]",
         "damping", "\"soft\""},
        {"misspelt camera field", AssetEdit::Set("scene.json", "/cameras/3/folowOffset", {0, 1, 2}),
         "cameras[3]", "folowOffset", "[0,1,2]"},
        {"sun missing", AssetEdit::Erase("scene.json", "/sun"), "scene", "sun", ""},
        {"sun steps out of range", AssetEdit::Set("scene.json", "/sun/rotateStepsCount", 100000), "sun",
         "rotateStepsCount", "100000"},
        {"sun lobby pose not a vector", AssetEdit::Set("scene.json", "/sun/lobbyEuler", 50), "sun",
         "lobbyEuler", "50"},
        {"sun turn missing", AssetEdit::Erase("scene.json", "/sun/yEuler"), "sun", "yEuler", ""},
        {"aim easing as text", AssetEdit::Set("scene.json", "/cameras/0/aimEase", "slow"), "cameras[0]",
         "aimEase", "\"slow\""},
        {"a lens wider than a fish-eye", AssetEdit::Set("scene.json", "/cameras/1/fieldOfView", 170),
         "cameras[1]", "fieldOfView", "170"},
        {"a drag plane short of the carry bounds", AssetEdit::Set("scene.json", "/dragPlane/x", {-1.5, 1.5}),
         "dragPlane", "x", "[-1.5,1.5]"},
        {"a drag plane lowest above highest", AssetEdit::Set("scene.json", "/dragPlane/z", {5, -5}),
         "dragPlane", "z", "[5.0,-5.0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy, so its one edit is the only difference from the shipped
        // files and the error can only stem from it.
        testing_support::AssetCopy copy;
        copy.Apply(c.edit);
        try {
            content::LoadSceneLayout(copy.Root());
            // Reached only when loading did not throw. An exception of another type is not caught
            // here, and gtest reports it as a failure of the whole test.
            ADD_FAILURE() << "loaded without an error";
        } catch (const content::AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), "scene.json") << message;
            EXPECT_EQ(e.Entry(), c.entry) << message;
            EXPECT_EQ(e.Field(), c.field) << message;
            EXPECT_EQ(e.Value(), c.value) << message;
            // The parts are checked in the text as well as through the accessors, because the text
            // is what a person reading the error gets to see.
            for (const std::string& piece : {std::string("scene.json"), c.entry, c.field, c.value})
                EXPECT_NE(message.find(piece), std::string::npos) << "'" << piece << "' in: " << message;
        }
    }
}

TEST(PresentationRig, FollowOffsetAndDampingMayBeLeftOut) {
    testing_support::AssetCopy copy;
    copy.Apply(testing_support::AssetEdit::Erase("scene.json", "/cameras/1/followOffset"));
    copy.Apply(testing_support::AssetEdit::Erase("scene.json", "/cameras/1/damping"));
    // Zero is accepted, whereas 100000 is refused in the table of bad fields.
    copy.Apply(testing_support::AssetEdit::Set("scene.json", "/sun/rotateStepsCount", 0));
    // Loaded once with all three edits in place, so the defaults must also work together.
    const content::SceneLayout layout = content::LoadSceneLayout(copy.Root());
    // Measured from the origin, where the squad centre starts.
    ExpectNear(layout.cameraFollow[1].offset, layout.cameraPoses[1].position);
    // A camera without a damping entry gets 0, not the value of a neighbouring camera.
    EXPECT_EQ(layout.cameraFollow[1].damping, 0.f);
    EXPECT_EQ(layout.sun.rotateStepsCount, 0.f);
}
