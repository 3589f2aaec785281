#pragma once
// A real HTTP(S) server on 127.0.0.1 (a free port chosen by the system) for
// the network tests, with the misbehaviours a hostile or broken server can
// show. Routes are set before the first request. Nothing here reaches
// outside the machine.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class LoopbackServer {
public:
    enum class Tls { Off, SelfSigned };
    explicit LoopbackServer(Tls tls = Tls::Off);
    ~LoopbackServer();  // releases the latch, stops, joins
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:PORT" + path ("https" with TLS).
    std::string Url(const std::string& path) const;

    void Serve(const std::string& path, Reply reply);
    void Redirect(const std::string& path, const std::string& location, int status = 302);
    // Answers only once Release() is called (or the server goes).
    void Hold(const std::string& path, Reply reply);
    void Release();
    // One byte every interval, chunked, for `bytes` bytes.
    void Drip(const std::string& path, int bytes, std::chrono::milliseconds interval);
    // `bytes` of filler; with a length header or chunked.
    void Huge(const std::string& path, std::size_t bytes, bool chunked);

    // Requests that reached a path.
    int Hits(const std::string& path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// A loopback port that accepts connections (the kernel completes them) and
// never reads or answers.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port that answers every connection with `reply` verbatim (not
// HTTP at all, say) and hangs up.
class RawReplyPort {
public:
    explicit RawReplyPort(std::string reply);
    ~RawReplyPort();
    RawReplyPort(const RawReplyPort&) = delete;
    RawReplyPort& operator=(const RawReplyPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::string reply_;
    std::thread thread_;
};

// A loopback port with nothing listening on it.
int ClosedPort();

}  // namespace testing_support
