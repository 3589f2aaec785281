#pragma once
// Reading the remote settings record from a response body, and copying it
// into the settings.
//
// Policy (strict, all or nothing):
//  - the body must be a JSON object, nested at most kMaxDepth deep (checked
//    while parsing);
//  - every known key present must have its field's type: a string, or an
//    integer number within the int range (a fraction, a bool, null or a
//    string in an int key is the wrong type);
//  - unknown keys are ignored, absent keys keep the default ("{}" is the
//    record of defaults);
//  - on any fault no record comes back, and the problem names the key or
//    the fault, never a value (values may be credentials).
#include <optional>
#include <string>
#include <string_view>

#include "game/integration/APIData.h"
#include "game/integration/ServerData.h"

namespace game {

struct ServerDataRead {
    std::optional<ServerData> record;
    std::string problem;  // set when record is empty; safe to log
};

class ServerDataReader {
public:
    static constexpr int kMaxDepth = 16;

    static ServerDataRead Read(std::string_view body);
    // Copies the record into the remote fields; with testMode the testing
    // window and ad count then replace all four services' ones.
    static void CopyInto(const ServerData& record, APIData& apiData, bool testMode);
};

}  // namespace game
