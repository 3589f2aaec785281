/*
 * Spawns short-lived effect objects and asks for a matching haptic pulse. Each world keeps one
 * slot for the current instance, which creation claims and destruction gives up. ShowEffect picks
 * a template from the settings, places it through InstantiateEffectGO and raises the pulse on
 * VibrationsFeature; for two of the types it then rolls for a second object.
 */
#include "game/presentation/EffectsFeature.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/presentation/VibrationsFeature.h"

namespace game {

namespace {
struct EffectsFeatureInstance {
    engine::Weak<EffectsFeature> current;
};
}  // namespace

EffectsFeature* EffectsFeature::instance(engine::Scene& world) {
    return world.World().Get<EffectsFeatureInstance>().current.Get();
}

void EffectsFeature::OnCreated() {
    GetScene().World().Get<EffectsFeatureInstance>().current = this;
    _vibrationsFeature = GetScene().FindObjectOfType<VibrationsFeature>();
}

void EffectsFeature::OnDestroyed() {
    // The slot's handle reads as absent from the removal on; it is dropped
    // here too so that a newer instance is never shadowed by a stale one.
    auto& slot = GetScene().World().Get<EffectsFeatureInstance>().current;
    // A newer instance may hold the slot by now, and clearing it without this check would hide
    // that one.
    if (slot.Get() == this) slot.Reset();
}

const EffectSettings* EffectsFeature::GetSettings(EffectsType effectsType) const {
    const EffectSettings* found = nullptr;
    // No early exit: a later entry of the same type overrides an earlier one.
    for (const auto& s : effectsSettings)
        if (s.effectsType == effectsType) found = &s;
    return found;
}

const engine::TemplateRef* EffectsFeature::FirstOf(EffectsType type) const {
    const EffectSettings* s = GetSettings(type);
    if (!s || s->effectsPrefabs.empty()) {
        engine::log::Warning("No effect template for type " + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    return &s->effectsPrefabs.front();
}

engine::Object* EffectsFeature::InstantiateEffectGO(const engine::Vec3& eventPosition,
                                                    const engine::TemplateRef& effect) {
    if (!effect) return nullptr;
    engine::Object& go = GetScene().Instantiate(*effect, nullptr, eventPosition);
    go.SetRotation(engine::math::Identity());
    // The removal is scheduled here, so a caller must not keep the returned pointer beyond these 2
    // seconds.
    GetScene().Destroy(go, 2.f);
    return &go;
}

void EffectsFeature::ShowEffect(const engine::Vec3& eventPosition, EffectsType effectsType,
                                float probability) {
    engine::Random& random = GetScene().GetRandom();
    const EffectSettings* s = GetSettings(effectsType);
    const int count = s ? static_cast<int>(s->effectsPrefabs.size()) : 0;
    // Drawn for every type, so the shared sequence shifts the same way each time.
    const int index = random.Range(0, count);
    auto own = [&]() -> const engine::TemplateRef* {
        // The empty case is caught before index is used, since a draw from 0 to 0 cannot name an
        // element.
        if (count == 0) {
            engine::log::Warning("No effect template for type " +
                                 std::to_string(static_cast<int>(effectsType)));
            return nullptr;
        }
        return &s->effectsPrefabs[static_cast<std::size_t>(index)];
    };
    auto vibrate = [&](engine::HapticKind kind) {
        if (auto* v = _vibrationsFeature.Get()) v->OnVibrate.Raise(kind);
    };

    switch (effectsType) {
        case EffectsType::Poof:
            if (const auto* t = own()) InstantiateEffectGO(eventPosition, *t);
            vibrate(engine::HapticKind::MediumImpact);
            return;
        case EffectsType::Happy:
            if (const auto* t = FirstOf(EffectsType::Poof)) InstantiateEffectGO(eventPosition, *t);
            vibrate(engine::HapticKind::Success);
            break;
        case EffectsType::Death:
            if (const auto* t = FirstOf(EffectsType::Soul)) InstantiateEffectGO(eventPosition, *t);
            vibrate(engine::HapticKind::HeavyImpact);
            break;
        // Soul has no case of its own: it appears as part of Death, and asking for it directly
        // spawns nothing and sends no pulse.
        default:
            return;
    }
    // Whole numbers from 0 to 100: a probability of 100 passes on every draw, while 30 passes on 0
    // to 30. Poof has already returned and never rolls.
    const int r = random.Range(0, 101);
    if (static_cast<float>(r) <= probability)
        if (const auto* t = own()) InstantiateEffectGO(eventPosition + engine::Vec3(0.f, 1.2f, 0.5f), *t);
}

}  // namespace game
