#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/presentation/EffectSettings.h"

namespace game {

class VibrationsFeature;

// Short particle effects at a world position, each gone 2 s after it
// appeared, with a haptic pulse. Reached through the class-level instance of
// its world: the last one created there, absent once that one is destroyed.
class EffectsFeature : public engine::Component {
public:
    static EffectsFeature* instance(engine::Scene& world);

    engine::Weak<VibrationsFeature> _vibrationsFeature;
    std::vector<EffectSettings> effectsSettings;

    // probability: percent (0..100) for the optional second object.
    void ShowEffect(const engine::Vec3& eventPosition, EffectsType effectsType, float probability);
    // The last entry of that type, or null.
    const EffectSettings* GetSettings(EffectsType effectsType) const;
    engine::Object* InstantiateEffectGO(const engine::Vec3& eventPosition, const engine::TemplateRef& effect);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    const engine::TemplateRef* FirstOf(EffectsType type) const;
};

}  // namespace game
