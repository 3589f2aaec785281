/*
 * Keeps one record per fighter and matches its bar objects to the fighter list passed to each
 * Update. Bars are built when a fighter is hurt, then moved, resized and coloured in place, and
 * destroyed once it is unhurt, dead or no longer listed. The record outlives its bar, which is how
 * the full health is remembered.
 */
#include "game/battle/HealthBars.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLook.h"

namespace game {

namespace {
const engine::Vec3 kBack{0x1E / 255.f, 0x22 / 255.f, 0x2A / 255.f};
const engine::Vec3 kFull{0x4C / 255.f, 0xD9 / 255.f, 0x64 / 255.f};
const engine::Vec3 kEmpty{0xFF / 255.f, 0x3B / 255.f, 0x30 / 255.f};
constexpr float kHeight = 0.13f;
}  // namespace

// Health counts on the first call for a fighter alone: first seen with 80 and now at 60, its share
// is 0.75.
std::size_t HealthBars::Find(engine::Object& who, float health) {
    for (std::size_t i = 0; i < bars_.size(); ++i)
        if (bars_[i].who == &who) return i;
    bars_.push_back(Bar{&who, health, {}, {}});
    return bars_.size() - 1;
}

void HealthBars::Build(engine::Object& holder, Bar& bar) {
    engine::Object& root = holder.AddChild("HealthBar");
    root.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kBack,
                                        engine::Vec3(kWidth + 0.06f, kHeight + 0.06f, 0.02f));
    engine::Object& fill = root.AddChild("Fill");
    // Both boxes are 0.02 deep, so this offset rests the fill on the front of the dark back
    // instead of inside it.
    fill.SetLocalPosition({0.f, 0.f, -0.02f});
    fill.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, kFull,
                                        engine::Vec3(kWidth, kHeight, 0.02f));
    bar.bar = &root;
    bar.fill = &fill;
}

void HealthBars::Remove(Bar& bar) {
    if (engine::Object* o = bar.bar.Get()) o->GetScene().Destroy(*o);
    bar.bar.Reset();
    bar.fill.Reset();
}

void HealthBars::Update(engine::Object& holder, const std::vector<Fighter>& fighters,
                        const engine::Quat& facing,
                        const std::function<engine::Vec3(engine::Object&)>& topOf) {
    std::vector<bool> seen;
    for (const Fighter& f : fighters) {
        const std::size_t i = Find(*f.who, f.health);
        // Find may have appended a record, so the marks grow to match before being indexed.
        // Nothing is erased during the loop, so the indices hold.
        seen.resize(bars_.size(), false);
        seen[i] = true;
        // This reference lasts until the next Find, whose push_back may move the records.
        Bar& b = bars_[i];
        // Passing this test also means full is above zero, so the division below has a valid
        // divisor.
        const bool hurt = f.alive && f.health > 0.f && f.health < b.full;
        if (!hurt) {
            Remove(b);
            continue;
        }
        if (!b.bar) Build(holder, b);
        engine::Object* root = b.bar.Get();
        engine::Object* fill = b.fill.Get();
        if (!root || !fill) continue;
        // At share 0.25 the fill is 0.225 wide and centred at -0.3375, which keeps its left edge
        // at -0.45, where a full bar's is.
        const float share = std::clamp(f.health / b.full, 0.f, 1.f);
        root->SetPositionAndRotation(topOf(*f.who), facing);
        // Anchored at the left end, seen from the camera.
        fill->SetLocalPosition({-kWidth * 0.5f * (1.f - share), 0.f, -0.02f});
        if (auto* look = fill->GetComponent<engine::MeshLook>()) {
            look->size = {kWidth * share, kHeight, 0.02f};
            look->colour = glm::mix(kEmpty, kFull, share);
        }
    }
    seen.resize(bars_.size(), false);
    for (std::size_t i = 0; i < bars_.size(); ++i)
        if (!seen[i]) Remove(bars_[i]);
    // Comes after the removals, because the marks go by index and a record holds the handle to its
    // bar. A living fighter missing from the list loses its bar but keeps its full health.
    std::erase_if(bars_, [](const Bar& b) { return !b.who; });
}

int HealthBars::Shown() const {
    return static_cast<int>(
        std::count_if(bars_.begin(), bars_.end(), [](const Bar& b) { return bool(b.bar); }));
}

}  // namespace game
