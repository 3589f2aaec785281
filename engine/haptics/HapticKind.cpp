/*
 * Turns a haptic kind into the name that is logged and into the motor strengths and length that
 * are played. Haptics::Pulse asks for the shape first, and for the name only when no device took
 * the pulse.
 */
#include "engine/haptics/HapticKind.h"

namespace engine {

std::string_view ToString(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::RigidImpact:
            return "RigidImpact";
        case HapticKind::SoftImpact:
            return "SoftImpact";
        case HapticKind::None:
            return "None";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it then reads as
    // None.
    return "None";
}

RumbleShape ShapeOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.10f, 0.25f, 25};
        case HapticKind::Success:
            return {0.35f, 0.60f, 140};
        case HapticKind::Warning:
            return {0.50f, 0.40f, 160};
        case HapticKind::Failure:
            return {0.70f, 0.50f, 220};
        case HapticKind::LightImpact:
            return {0.20f, 0.35f, 40};
        case HapticKind::MediumImpact:
            return {0.45f, 0.55f, 60};
        case HapticKind::HeavyImpact:
            return {0.90f, 0.70f, 90};
        case HapticKind::RigidImpact:
            return {0.60f, 0.90f, 35};
        case HapticKind::SoftImpact:
            return {0.35f, 0.15f, 70};
        case HapticKind::None:
            // The zero length is what makes Pulse return before it reaches the device or the log,
            // though the kind is already in the history.
            return {0.f, 0.f, 0};
    }
    return {0.f, 0.f, 0};
}

}  // namespace engine
