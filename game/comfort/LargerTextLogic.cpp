/*
 * Copies the option into the renderer's text scale every frame, so a change in either direction
 * shows without subscribing to OnChanged.
 */
#include "game/comfort/LargerTextLogic.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIRenderer.h"
#include "game/comfort/ComfortFeature.h"

namespace game {

void LargerTextLogic::OnUpdate() {
    engine::Scene& scene = GetScene();
    if (auto* ui = scene.GetSystem<engine::UIRenderer>())
        ui->textScale = ComfortFeature::Of(scene).largerText ? ComfortSettings::kLargerTextScale : 1.f;
}

}  // namespace game
