#pragma once
// Where the remote settings download of this start stands.
namespace game {

enum class EnumSettingsRequest {
    NotStarted = 0,  // the first frame has not come yet
    NoAddress = 1,   // no address configured: no request is made
    InFlight = 2,
    Applied = 3,   // a record arrived and was copied
    Rejected = 4,  // an answer came but was not used (status, shape, a key)
    Failed = 5,    // no answer (connection error, refused address)
};

const char* ToString(EnumSettingsRequest state);

}  // namespace game
