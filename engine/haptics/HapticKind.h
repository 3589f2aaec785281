#pragma once
#include <string_view>

namespace engine {

// Kinds of haptic pulse a game can ask for. How each feels is the device
// layer's business (see Haptics).
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

std::string_view ToString(HapticKind kind);

// The options a pulse request carries, at their off values unless a caller
// sets them: no fallback, no rumble, no support object, controller -1.
struct HapticOptions {
    bool defaultToRegularVibrate = false;
    bool allowRumble = false;
    const void* support = nullptr;
    int controllerId = -1;
};

// How a kind is played on a rumble motor pair: strengths 0..1, length in ms.
struct RumbleShape {
    float lowFrequency;
    float highFrequency;
    int milliseconds;
};

RumbleShape ShapeOf(HapticKind kind);

}  // namespace engine
