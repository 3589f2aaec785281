/*
 * Gives network tests local peers that answer normally, redirect, stall, trickle, send huge
 * bodies, stay silent or refuse. LoopbackServer binds its port on construction but starts
 * listening at the first Url call, so routes are registered before that. Its handlers run on the
 * server's threads and share Impl with the test: the hit counts and the release gate are guarded
 * by the mutex, and the stop flag is atomic. The socket classes at the end work below HTTP, for
 * replies the library would not produce.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {
// A throwaway key and certificate for 127.0.0.1 that no one trusts.
struct SelfSigned {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    SelfSigned() {
        key = EVP_RSA_gen(2048);
        cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // The certificate is valid from an hour ago to an hour ahead and names the right host, so
        // a client that refuses it does so for lack of trust.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as issuer is what makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // Clients match an IP host against this extension, so the common name alone would not be
        // enough.
        if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, san, -1);
            // X509_add_ext stores a copy, so the original still has to be freed.
            X509_EXTENSION_free(san);
        }
        // Signing comes last because the signature covers every field set above.
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};
}  // namespace

struct LoopbackServer::Impl {
    // Declared before server and so destroyed after it, since the server is built from these raw
    // pointers.
    std::unique_ptr<SelfSigned> tls;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::string scheme = "http";
    mutable std::mutex mutex;
    std::condition_variable released;
    // Guarded by mutex. It stays true once set, so held paths requested after Release answer at
    // once.
    bool open = false;
    // Atomic because the streaming callbacks read it without taking the mutex.
    std::atomic<bool> stopping{false};
    std::map<std::string, int> hits;

    void Hit(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        ++hits[path];
    }
};

LoopbackServer::LoopbackServer(Tls tls) : impl_(std::make_unique<Impl>()) {
    if (tls == Tls::SelfSigned) {
        impl_->tls = std::make_unique<SelfSigned>();
        impl_->server = std::make_unique<httplib::SSLServer>(impl_->tls->cert, impl_->tls->key);
        impl_->scheme = "https";
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    // With one request per connection, no idle client keeps a worker thread busy during shutdown.
    impl_->server->set_keep_alive_max_count(1);
    // The system picks a free port, so tests running side by side don't collide.
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
}

LoopbackServer::~LoopbackServer() {
    // The order matters: streams see the flag and end, Release wakes held handlers, and only then
    // can the server's thread finish. A handler still waiting would keep the join from returning.
    impl_->stopping = true;
    Release();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::Port() const {
    return impl_->port;
}

std::string LoopbackServer::Url(const std::string& path) const {
    // Listening starts with the first URL handed out: routes are all set.
    if (!impl_->thread.joinable()) {
        // A joinable thread doubles as the mark that listening has started. The loop below waits
        // for the server to run, because stop() has no effect on one that isn't running yet, and
        // the destructor would then wait forever.
        impl_->thread = std::thread([s = impl_->server.get()] { s->listen_after_bind(); });
        while (!impl_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port) + path;
}

void LoopbackServer::Serve(const std::string& path, Reply reply) {
    impl_->server->Get(path, [this, path, reply](const httplib::Request&, httplib::Response& res) {
        // Hits are counted under the exact string given at registration, so Hits must be asked
        // with that same string.
        impl_->Hit(path);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    });
}

void LoopbackServer::Redirect(const std::string& path, const std::string& location, int status) {
    impl_->server->Get(path, [this, path, location, status](const httplib::Request&, httplib::Response& res) {
        impl_->Hit(path);
        res.status = status;
        res.set_header("Location", location);
    });
}

void LoopbackServer::Hold(const std::string& path, Reply reply) {
    impl_->server->Get(path, [this, path, reply](const httplib::Request&, httplib::Response& res) {
        // Counted before the wait, so a test can watch Hits to learn that the request has arrived
        // and is being held.
        impl_->Hit(path);
        {
            std::unique_lock<std::mutex> lock(impl_->mutex);
            // The condition covers both spurious wake-ups and a Release that came before the
            // request.
            impl_->released.wait(lock, [this] { return impl_->open; });
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    });
}

void LoopbackServer::Release() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Set under the mutex so that a handler between its check and its sleep can't miss the
        // wake-up.
        impl_->open = true;
    }
    impl_->released.notify_all();
}

void LoopbackServer::Drip(const std::string& path, int bytes, std::chrono::milliseconds interval) {
    impl_->server->Get(path, [this, path, bytes, interval](const httplib::Request&, httplib::Response& res) {
        impl_->Hit(path);
        res.set_chunked_content_provider(
            "application/json",
            [this, bytes, interval, sent = 0](std::size_t, httplib::DataSink& sink) mutable {
                // A shutdown is noticed on the next call, so it waits for at most about one
                // interval.
                if (impl_->stopping || sent >= bytes) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(interval);
                ++sent;
                // Three bytes give "{", " " and " ", one interval apart: data keeps arriving, yet
                // the JSON object never closes.
                return sink.write(sent == 1 ? "{" : " ", 1);
            });
    });
}

void LoopbackServer::Huge(const std::string& path, std::size_t bytes, bool chunked) {
    impl_->server->Get(path, [this, path, bytes, chunked](const httplib::Request&, httplib::Response& res) {
        impl_->Hit(path);
        const std::string block(16 * 1024, ' ');
        if (chunked) {
            res.set_chunked_content_provider(
                "application/json",
                [this, bytes, block, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    if (impl_->stopping || sent >= bytes) {
                        sink.done();
                        return true;
                    }
                    // The last block is cut to fit: 40000 bytes go out as 16384, 16384 and 7232.
                    const std::size_t n = std::min(block.size(), bytes - sent);
                    sent += n;
                    return sink.write(block.data(), n);
                });
        } else {
            // This form announces the full length up front, while the chunked one leaves the
            // client to find out as it reads. The offset can be ignored because every byte is a
            // space.
            res.set_content_provider(bytes, "application/json",
                                     [this, block](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                         if (impl_->stopping) return false;
                                         return sink.write(block.data(), std::min(block.size(), length));
                                     });
        }
    });
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const auto it = impl_->hits.find(path);
    // A path that was never requested has no entry and counts as 0.
    return it == impl_->hits.end() ? 0 : it->second;
}

namespace {
int BoundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reads back the number it chose.
    a.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}
}  // namespace

// Nothing ever accepts here. The kernel completes connections from the backlog, so a client
// connects and then waits for a reply that doesn't come.
SilentPort::SilentPort() {
    fd_ = BoundLoopbackSocket(port_);
    ::listen(fd_, 16);
}

SilentPort::~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
}

RawReplyPort::RawReplyPort(std::string reply) : reply_(std::move(reply)) {
    fd_ = BoundLoopbackSocket(port_);
    ::listen(fd_, 16);
    // Started after the socket and reply are ready, as the thread uses both. Clients are served
    // one by one: one read of up to 4096 bytes, the fixed reply, then close. MSG_NOSIGNAL keeps a
    // client that has already left from ending the process with SIGPIPE.
    thread_ = std::thread([this] {
        for (;;) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;  // the listening socket was shut down
            char buffer[4096];
            (void)::recv(c, buffer, sizeof buffer, 0);
            (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(c);
        }
    });
}

RawReplyPort::~RawReplyPort() {
    ::shutdown(fd_, SHUT_RDWR);
    // On Linux the shutdown above makes the blocked accept fail, which ends the loop. The
    // descriptor is closed only after the join, so the thread can't use a number that has been
    // given to something else.
    thread_.join();
    ::close(fd_);
}

int ClosedPort() {
    int port = 0;
    const int fd = BoundLoopbackSocket(port);
    ::close(fd);  // bound, never listened: connections are refused
    return port;
}

}  // namespace testing_support
