/*
 * Turns a download state into its enumerator name as static text, which the caller need not free.
 */
#include "game/integration/EnumSettingsRequest.h"

namespace game {

const char* ToString(EnumSettingsRequest state) {
    switch (state) {
        case EnumSettingsRequest::NotStarted:
            return "NotStarted";
        case EnumSettingsRequest::NoAddress:
            return "NoAddress";
        case EnumSettingsRequest::InFlight:
            return "InFlight";
        case EnumSettingsRequest::Applied:
            return "Applied";
        case EnumSettingsRequest::Rejected:
            return "Rejected";
        case EnumSettingsRequest::Failed:
            return "Failed";
    }
    // Reached only by a value outside the enumerators, such as one cast from an int. A newly added
    // state also lands here until it gets a case.
    return "Unknown";
}

}  // namespace game
