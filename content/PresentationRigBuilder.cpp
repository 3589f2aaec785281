#include "content/PresentationRigBuilder.h"

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/presentation/CameraFeature.h"
#include "game/presentation/CameraMoveLogic.h"
#include "game/presentation/DirectionLightFeature.h"
#include "game/presentation/DirectionLightLogic.h"

namespace content {

namespace {
// The play button: one large green button above the shop row, centred, in
// reference pixels (see RectLayout).
constexpr engine::Vec2 kPlayButtonOffset{0.f, 200.f};
constexpr engine::Vec2 kPlayButtonSize{300.f, 110.f};
constexpr engine::Vec4 kPlayButtonColour{0.29f, 0.78f, 0.36f, 1.f};
constexpr float kPlayLabelSize = 54.f;

engine::Object& BuildPlayButton(engine::Scene& scene) {
    engine::Object& btn = scene.CreateObject("PlayButton");
    btn.SetLayer(engine::PhysicsLayers::kUI);
    auto& layout = btn.AddComponent<engine::RectLayout>();
    layout.anchor = {0.5f, 0.f};
    layout.pivot = {0.5f, 0.f};
    layout.offset = kPlayButtonOffset;
    layout.size = kPlayButtonSize;
    btn.AddComponent<engine::UIImage>().colour = kPlayButtonColour;
    btn.AddComponent<engine::UIButton>();

    engine::Object& label = btn.AddChild("Label");
    label.SetLayer(engine::PhysicsLayers::kUI);
    auto& labelLayout = label.AddComponent<engine::RectLayout>();
    labelLayout.anchor = layout.anchor;
    labelLayout.pivot = layout.pivot;
    labelLayout.offset = layout.offset;
    labelLayout.size = layout.size;
    auto& text = label.AddComponent<engine::UIText>();
    text.text = "PLAY";
    text.fontSize = kPlayLabelSize;
    return btn;
}
}  // namespace

void BuildPresentationRig(engine::Scene& scene, const GameAssets& assets) {
    const SceneLayout& layout = assets.scene;
    scene.BeginBuild();

    engine::Object& playButton = BuildPlayButton(scene);
    engine::Object& playLevel = scene.CreateObject("PlayLevel");
    // The feature sits apart from the widget: hiding the button during the
    // run must neither disable it nor hide it from the type search of the
    // components that listen to the start.
    playLevel.AddComponent<game::PlayLevelButtonFeature>().playLevelBtn =
        playButton.GetComponent<engine::UIButton>();

    engine::Object& squadCenter = scene.CreateObject("SquadCenter");
    engine::Object& rig = scene.CreateObject("CameraRig");
    engine::Object& mergeCenter = rig.AddChild("MergeCenter");
    mergeCenter.SetPosition(layout.mergeCenter);

    auto& feature = rig.AddComponent<game::CameraFeature>();
    feature.squadCenterTransform = &squadCenter;
    feature.mergeCenterTransform = &mergeCenter;
    feature.startButton = &playButton;

    engine::Object& poses = rig.AddChild("DefaultPoses");
    engine::Object& cameras = rig.AddChild("VirtualCameras");
    for (std::size_t i = 0; i < layout.cameraPoses.size(); ++i) {
        const PoseDesc& p = layout.cameraPoses[i];
        engine::Object& pose = poses.AddChild(p.name);
        pose.SetPosition(p.position);
        pose.SetEuler(p.euler);
        feature.defaultMergeCamTransform.push_back(&pose);

        engine::Object& cam = cameras.AddChild(p.name);
        cam.SetPosition(p.position);
        cam.SetEuler(p.euler);
        auto& virtualCamera = cam.AddComponent<engine::VirtualCamera>();
        if (i < layout.cameraFollow.size()) {
            virtualCamera.followOffset = layout.cameraFollow[i].offset;
            virtualCamera.damping = layout.cameraFollow[i].damping;
            virtualCamera.aimEaseTime = layout.cameraFollow[i].aimEase;
            virtualCamera.fieldOfView = layout.cameraFollow[i].fieldOfView;
        }
        feature.virtualCameras.push_back(&virtualCamera);
        // Only the board camera is on at the start; it aims at the board as
        // it will whenever the board is shown again after a win.
        if (i == 0)
            virtualCamera.lookAt = &mergeCenter;
        else
            cam.SetActive(false);
    }
    rig.AddComponent<game::CameraMoveLogic>();

    engine::Object& main = scene.CreateObject("MainCamera");
    main.SetTag("MainCamera");
    main.AddComponent<engine::Camera>();
    auto& brain = main.AddComponent<engine::CameraBrain>();
    brain.cameras = feature.virtualCameras;
    brain.blendTime = layout.cameraBlendTime;
    feature.cameraBrain = &brain;
    // Start on the board shot, so that pointer rays of the very first frame
    // (before the brain's first step) already see the board as shown.
    if (!layout.cameraPoses.empty()) {
        const engine::Vec3 eye = layout.cameraPoses[0].position;
        main.SetPositionAndRotation(eye, engine::math::LookRotation(layout.mergeCenter - eye));
    }

    engine::Object& sun = scene.CreateObject("Sun");
    sun.SetEuler(layout.sun.lobbyEuler);
    sun.AddComponent<engine::DirectionalLight>();
    auto& light = sun.AddComponent<game::DirectionLightFeature>();
    light.directionLightTransform = &sun;
    light.xEuler = layout.sun.xEuler;
    light.yEuler = layout.sun.yEuler;
    light.rotateStepsCount = layout.sun.rotateStepsCount;
    sun.AddComponent<game::DirectionLightLogic>();

    scene.EndBuild();
}

}  // namespace content
