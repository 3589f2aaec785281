// The HTTP layer against a real server on 127.0.0.1: every way an answer can
// go wrong comes back as one of the four result kinds, and the client is
// only ever polled (the loop below stands in for frames).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/LoopbackServer.h"

namespace http_client_test {

using engine::HttpClient;
using engine::HttpOptions;
using engine::HttpResult;
using engine::HttpResultKind;
using testing_support::LoopbackServer;
using testing_support::Reply;
using namespace std::chrono_literals;

// Polls as frames would until done; the bound only keeps a broken build from
// hanging the suite.
HttpResult Fetch(HttpClient& client, const std::string& url, const HttpOptions& options) {
    // Waits by polling and sleeping 1 ms between polls. The steady clock keeps the bound
    // unaffected by changes to the system time.
    auto request = client.Get(url, options);
    const auto bound = std::chrono::steady_clock::now() + 60s;
    while (!request->Done() && std::chrono::steady_clock::now() < bound) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // Not an ASSERT, because that returns without a value and so can't be used in a function that
    // returns a result.
    EXPECT_TRUE(request->Done()) << "request never finished";
    return request->Result();
}

// Keeps the cases that end by timeout to about 1.5 s each. The other options, including the body
// cap, stay at their defaults.
HttpOptions Short() {
    HttpOptions o;
    o.connectTimeout = 1000ms;
    o.totalTimeout = 1500ms;
    return o;
}

// A case carries a setup function rather than a fixed address, because the server's port is known
// only once the test has started its own server. Status 0 is expected where the request ends
// before a status line was received.
struct Case {
    const char* name;
    std::function<std::string(LoopbackServer&)> setUp;  // returns the address to fetch
    HttpResultKind kind;
    long status;
    const char* body;    // expected body, or null to skip
    const char* reason;  // a phrase the reason holds, or null
};

// Must stay above kCases: the table stores c_str() pointers into these strings while it is being
// initialised, and globals in one source file are initialised in the order they are declared.
const std::string kRecord = R"({"Time":30,"URL":"https://share.example/x"})";
const std::string kHtml404 = "<html><body>Not Found</body></html>";

// Builds the chain from its end, so each hop can name the one made before it. With three hops the
// client asks for /hop3, then /hop2, /hop1 and finally /s.json, and the address of /hop3 is what
// the function returns.
std::string Chain(LoopbackServer& s, int hops) {
    s.Serve("/s.json", Reply{200, kRecord});
    std::string next = "/s.json";
    for (int i = hops; i >= 1; --i) {
        const std::string path = "/hop" + std::to_string(i);
        s.Redirect(path, next, i % 2 ? 302 : 301);
        next = path;
    }
    return s.Url(next);
}

const Case kCases[] = {
    {"record",
     [](LoopbackServer& s) {
         s.Serve("/s.json", Reply{200, kRecord});
         return s.Url("/s.json");
     },
     HttpResultKind::Success, 200, kRecord.c_str(), nullptr},
    {"not found page",
     [](LoopbackServer& s) {
         s.Serve("/s.json", Reply{404, kHtml404, "text/html"});
         return s.Url("/s.json");
     },
     HttpResultKind::ProtocolError, 404, kHtml404.c_str(), "404"},
    {"three redirects", [](LoopbackServer& s) { return Chain(s, 3); }, HttpResultKind::Success, 200,
     kRecord.c_str(), nullptr},
    {"four redirects", [](LoopbackServer& s) { return Chain(s, 4); }, HttpResultKind::ProtocolError, 301,
     nullptr, "more than 3 redirects"},
    {"redirect to a file",
     [](LoopbackServer& s) {
         // The expected 302 is the status of the answer that carried the refused target, so the
         // result still tells what the server said.
         s.Redirect("/r", "file:///etc/passwd");
         return s.Url("/r");
     },
     HttpResultKind::ProtocolError, 302, nullptr, "redirect refused"},
    {"redirect to ftp",
     [](LoopbackServer& s) {
         s.Redirect("/r", "ftp://127.0.0.1/s.json");
         return s.Url("/r");
     },
     HttpResultKind::ProtocolError, 302, nullptr, "redirect refused"},
    {"redirect to plain http off the machine",
     [](LoopbackServer& s) {
         // The first address passes as plain http on loopback. The target has to be judged again
         // by itself, since it leaves the machine.
         s.Redirect("/r", "http://example.com/s.json");
         return s.Url("/r");
     },
     HttpResultKind::ProtocolError, 302, nullptr, "redirect refused"},
    {"redirect with userinfo",
     [](LoopbackServer& s) {
         s.Redirect("/r", "http://me:pw@127.0.0.1/s.json");
         return s.Url("/r");
     },
     HttpResultKind::ProtocolError, 302, nullptr, "redirect refused"},
    {"relative redirect",
     [](LoopbackServer& s) {
         s.Serve("/s.json", Reply{200, kRecord});
         // Resolved against the directory of /a/r, "../s.json" becomes /s.json on the same host
         // and port.
         s.Redirect("/a/r", "../s.json", 307);
         return s.Url("/a/r");
     },
     HttpResultKind::Success, 200, kRecord.c_str(), nullptr},
    {"redirect without a target",
     [](LoopbackServer& s) {
         // Uses Serve instead of Redirect, so the 302 is sent without naming a target.
         s.Serve("/r", Reply{302, ""});
         return s.Url("/r");
     },
     HttpResultKind::ProtocolError, 302, nullptr, "without a target"},
    {"held past the total timeout",
     [](LoopbackServer& s) {
         // Nothing releases the held reply in this case, so the total timeout ends the request
         // before any status is known, hence status 0.
         s.Hold("/s.json", Reply{200, kRecord});
         return s.Url("/s.json");
     },
     HttpResultKind::ConnectionError, 0, nullptr, "Timeout"},
    {"slow drip",
     [](LoopbackServer& s) {
         // Unlike the held reply, this one has begun when the time runs out, so the kind is
         // ConnectionError although status 200 was already received.
         s.Drip("/s.json", 1000, 50ms);
         return s.Url("/s.json");
     },
     HttpResultKind::ConnectionError, 200, nullptr, "Timeout"},
    {"10 MiB with a length",
     [](LoopbackServer& s) {
         // 10u << 20 is 10485760 bytes, far over the cap of 65536. The expected body is the empty
         // string, not null, so a kept partial body would fail the case.
         s.Huge("/s.json", 10u << 20, false);
         return s.Url("/s.json");
     },
     HttpResultKind::DataProcessingError, 200, "", "body over 65536 bytes"},
    {"10 MiB chunked",
     [](LoopbackServer& s) {
         // A chunked answer announces no total size, so the cap has to hold by counting the bytes
         // as they come in.
         s.Huge("/s.json", 10u << 20, true);
         return s.Url("/s.json");
     },
     HttpResultKind::DataProcessingError, 200, "", "body over 65536 bytes"},
    {"exactly the cap",
     [](LoopbackServer& s) {
         // 64u << 10 is 65536 bytes, equal to the cap, and must succeed; the next case sends 65537
         // and must fail. The body is not compared here, only its size is bounded by the test.
         s.Huge("/s.json", 64u << 10, true);
         return s.Url("/s.json");
     },
     HttpResultKind::Success, 200, nullptr, nullptr},
    {"one byte over the cap",
     [](LoopbackServer& s) {
         s.Huge("/s.json", (64u << 10) + 1, true);
         return s.Url("/s.json");
     },
     HttpResultKind::DataProcessingError, 200, "", "body over"},
    {"nothing listening",
     [](LoopbackServer&) {
         return "http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/s.json";
     },
     HttpResultKind::ConnectionError, 0, nullptr, nullptr},
    {"address refused before any socket",
     [](LoopbackServer& s) {
         // The record is served so that the ftp scheme is the only thing that can stop this
         // request.
         s.Serve("/s.json", Reply{200, kRecord});
         return "ftp://127.0.0.1:" + std::to_string(s.Port()) + "/s.json";
     },
     HttpResultKind::ConnectionError, 0, nullptr, "address refused"},
};

class HttpClientCases : public ::testing::TestWithParam<Case> {};

TEST_P(HttpClientCases, EndsInItsKind) {
    const Case& c = GetParam();
    LoopbackServer server;
    // Setup runs before the request is made, so the routes exist when the client connects. The
    // server is declared before the client and is therefore destroyed after it.
    const std::string url = c.setUp(server);
    HttpClient client;
    const HttpResult r = Fetch(client, url, Short());
    EXPECT_EQ(r.kind, c.kind) << engine::ToString(r.kind) << " (" << r.reason << ")";
    EXPECT_EQ(r.status, c.status);
    // Holds for every case, also where a redirect to another host was refused: the host reported
    // is the one that was asked, not the refused target.
    EXPECT_EQ(r.host, "127.0.0.1");
    if (c.body) {
        EXPECT_EQ(r.body, c.body);
    }
    if (c.reason) {
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
    EXPECT_LE(r.body.size(), Short().maxBodyBytes);
    // Fetch has returned, so the request is finished and its handle gone. The client must no
    // longer count it.
    EXPECT_EQ(client.InFlight(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Server, HttpClientCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // "10 MiB chunked" becomes 10_MiB_chunked. The case names must stay
                             // distinct after this replacement. The cast is needed because isalnum
                             // is undefined for negative char values.
                             std::string n;
                             for (const char* c = p.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

TEST(HttpClient, SelfSignedCertificateIsAConnectionError) {
    LoopbackServer server(LoopbackServer::Tls::SelfSigned);
    server.Serve("/s.json", Reply{200, kRecord});
    HttpClient client;
    const HttpResult r = Fetch(client, server.Url("/s.json"), Short());
    EXPECT_EQ(r.kind, HttpResultKind::ConnectionError) << r.reason;
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(server.Hits("/s.json"), 0);  // no request was sent over the untrusted channel
}

// Bytes did arrive here, which is what separates this kind from the ConnectionError of a port that
// stays silent.
TEST(HttpClient, ReplyThatIsNotHttpIsAProtocolError) {
    testing_support::RawReplyPort garbage("\x16\x03garbage, not a status line\r\n\r\n{}");
    HttpClient client;
    const HttpResult r =
        Fetch(client, "http://127.0.0.1:" + std::to_string(garbage.Port()) + "/s.json", Short());
    EXPECT_EQ(r.kind, HttpResultKind::ProtocolError) << r.reason;
    EXPECT_TRUE(r.body.empty());
}

TEST(HttpClient, PortThatAcceptsAndNeverAnswersTimesOut) {
    // The connection itself succeeds, so it is the total timeout that has to end the wait.
    testing_support::SilentPort silent;
    HttpClient client;
    const HttpResult r =
        Fetch(client, "http://127.0.0.1:" + std::to_string(silent.Port()) + "/s.json", Short());
    EXPECT_EQ(r.kind, HttpResultKind::ConnectionError);
    EXPECT_NE(r.reason.find("Timeout"), std::string::npos) << r.reason;
}

TEST(HttpClient, HeldRequestStaysPendingUntilReleasedThenSucceeds) {
    LoopbackServer server;
    server.Hold("/s.json", Reply{200, kRecord});
    HttpClient client;
    auto request = client.Get(server.Url("/s.json"), HttpOptions{});
    // Polls for up to about a second, until the server has seen the request. Without this wait the
    // checks below could pass merely because nothing had been sent yet.
    for (int frame = 0; frame < 200 && server.Hits("/s.json") == 0; ++frame) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    // Further polls must not finish a request whose answer the server is still holding.
    for (int frame = 0; frame < 20; ++frame) client.Poll();
    EXPECT_FALSE(request->Done());
    EXPECT_EQ(client.InFlight(), 1u);
    server.Release();
    const auto bound = std::chrono::steady_clock::now() + 30s;
    while (!request->Done() && std::chrono::steady_clock::now() < bound) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // An ASSERT, so the result is not read from a request that never finished.
    ASSERT_TRUE(request->Done());
    EXPECT_EQ(request->Result().kind, HttpResultKind::Success);
    EXPECT_EQ(request->Result().body, kRecord);
}

TEST(HttpClient, DroppingTheHandleOrTheClientDoesNotWaitForTheServer) {
    LoopbackServer server;
    server.Hold("/s.json", Reply{200, kRecord});
    {
        HttpClient client;
        auto dropped = client.Get(server.Url("/s.json"), HttpOptions{});
        client.Poll();
        // Dropping the handle is how a request is cancelled; the poll after it must leave nothing
        // in flight.
        dropped.reset();
        client.Poll();
        EXPECT_EQ(client.InFlight(), 0u);
        // Locals are destroyed in reverse order, so this handle goes just before the client, with
        // no poll in between to clear the transfer away.
        auto kept = client.Get(server.Url("/s.json"), HttpOptions{});
        client.Poll();
        EXPECT_FALSE(kept->Done());
    }  // the client goes with a transfer held open by the server
    // Getting here is the check: if either destructor waited for the held reply, the test would
    // hang, since the server never releases it.
    SUCCEED();
}

}  // namespace http_client_test
