#pragma once
// HTTP GET that never blocks a frame: every request is a transfer on one curl
// multi handle, advanced by a non-blocking Poll() at the start of each frame
// (the scene calls it as a system; tests without a scene call it directly).
//
// Contract:
//  - Get() checks the address against UrlPolicy first; a refused address is
//    a ConnectionError that is done at once (no socket is opened);
//  - certificates and host names are verified; proxies from the environment
//    are ignored, so a loopback address stays on the machine;
//  - redirects (301, 302, 303, 307, 308) are followed here, not by curl:
//    each target goes through UrlPolicy, at most options.maxRedirects of
//    them; the total timeout covers the whole chain;
//  - the body is counted while it arrives and the transfer stops as soon as
//    it would pass options.maxBodyBytes (DataProcessingError), so memory
//    stays bounded whatever the server sends; no content decoding is asked
//    for;
//  - nothing here logs: callers log with HttpResult::host and ::reason,
//    which never carry a path, a query or userinfo;
//  - destroying the client drops every transfer without waiting for it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpClient : public EngineSystem {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<const HttpRequest> Get(std::string_view url, const HttpOptions& options = {});
    // Advances every transfer without waiting; finishes those that ended.
    void Poll();
    // Requests started and not yet done.
    std::size_t InFlight() const { return transfers_.size(); }

    void OnInput(Scene&) override { Poll(); }

    struct Transfer;

private:
    void Finish(Transfer& t, HttpResult result);
    void OnTransferDone(Transfer& t, int curlCode);
    bool StartHop(Transfer& t);
    void Reap();

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
