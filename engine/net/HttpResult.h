#pragma once
// What one HTTP GET came to, and the limits it ran under.
#include <chrono>
#include <cstddef>
#include <string>

namespace engine {

enum class HttpResultKind {
    // A 2xx answer, the whole body received.
    Success,
    // No answer: refused address, no route, TLS or certificate failure,
    // timeouts (connect or total), the peer hung up.
    ConnectionError,
    // An answer, but not one to use: a status outside 2xx (the body is kept),
    // a malformed reply, a redirect that is refused or one too many.
    ProtocolError,
    // The body could not be taken: over the size cap, or undecodable.
    DataProcessingError,
};

const char* ToString(HttpResultKind kind);

struct HttpResult {
    HttpResultKind kind = HttpResultKind::ConnectionError;
    long status = 0;   // the last HTTP status seen; 0 when none came
    std::string body;  // as received (success and protocol errors only)
    // The host of the last address tried (never its path, query or
    // userinfo): what a log line may name.
    std::string host;
    // Why it failed, safe to log: a fixed phrase, never server text.
    std::string reason;
    int redirects = 0;  // redirects followed
};

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{5000};
    // Bounds the whole request with its redirects, so that a server that
    // drips bytes cannot hold it open.
    std::chrono::milliseconds totalTimeout{10000};
    int maxRedirects = 3;
    std::size_t maxBodyBytes = 64 * 1024;
};

}  // namespace engine
