#pragma once
// One GET handed out by HttpClient. The caller keeps the shared handle and
// polls Done() (every frame, from a routine); dropping the handle before it
// is done cancels the transfer at the client's next poll.
#include "engine/net/HttpResult.h"

namespace engine {

class HttpRequest {
public:
    bool Done() const { return done_; }
    // Meaningful once Done().
    const HttpResult& Result() const { return result_; }
    // Host of the address asked for (empty when it could not be parsed).
    const std::string& Host() const { return result_.host; }

private:
    friend class HttpClient;
    bool done_ = false;
    HttpResult result_;
};

}  // namespace engine
