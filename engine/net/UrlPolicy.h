#pragma once
// Which addresses the game may fetch. Checked on curl's own URL parser, so
// that what is checked is exactly what is connected to:
//  - https to any host;
//  - http only to the loopback machine: 127.0.0.0/8, ::1 and "localhost"
//    (local servers in tests and tools);
//  - never userinfo ("user:password@"), a zone id, port 0 or another scheme;
//  - relative or malformed addresses are refused.
#include <string>
#include <string_view>

namespace engine {

struct UrlVerdict {
    bool allowed = false;
    std::string host;    // as parsed (IPv6 in brackets); empty when unparsable
    std::string reason;  // why refused, safe to log (no part of the address)
};

class UrlPolicy {
public:
    static UrlVerdict Check(std::string_view url);
    // True for an IPv4 literal in 127.0.0.0/8, ::1 (any spelling) and
    // "localhost" (any case).
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace engine
