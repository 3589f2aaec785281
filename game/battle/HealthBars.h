#pragma once
// Slim health bars over hurt fighters: a dark back and a fill from red
// (#FF3B30) to green (#4CD964) by the share of health left, turned to the
// camera. A fighter's full health is what it had when first seen; no bar
// over a fighter at full health, none over a dead or defeated one.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Object;
}

namespace game {

class HealthBars {
public:
    struct Fighter {
        engine::Object* who;
        float health;
        bool alive;
    };
    static constexpr float kWidth = 0.9f;

    // bars go under holder; facing is the camera's world rotation; topOf
    // gives the world point a fighter's bar floats over (asked only for the
    // hurt ones, whose bars show).
    void Update(engine::Object& holder, const std::vector<Fighter>& fighters, const engine::Quat& facing,
                const std::function<engine::Vec3(engine::Object&)>& topOf);
    int Shown() const;

private:
    struct Bar {
        engine::Weak<engine::Object> who;
        float full = 0.f;
        engine::Weak<engine::Object> bar;
        engine::Weak<engine::Object> fill;
    };
    std::size_t Find(engine::Object& who, float health);
    static void Build(engine::Object& holder, Bar& bar);
    static void Remove(Bar& bar);
    std::vector<Bar> bars_;
};

}  // namespace game
