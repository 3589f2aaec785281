// Which addresses may be fetched, on curl's own parser.
#include <gtest/gtest.h>

#include "engine/net/UrlPolicy.h"

namespace url_policy_test {

// The host is compared wherever one is given, for refused addresses too. "127.0.0.1.example" is
// such a case: it shows that the whole name was parsed as the host and not taken for loopback by
// its first part.
struct Case {
    const char* url;
    bool allowed;
    const char* host;  // expected parsed host, or null
};

const Case kCases[] = {
    {"https://settings.example.com/s.json", true, "settings.example.com"},
    {"HTTPS://Settings.Example.com/s.json?v=2", true, nullptr},
    {"https://settings.example.com:8443/s.json", true, "settings.example.com"},
    {"http://127.0.0.1/s.json", true, "127.0.0.1"},
    {"http://127.0.0.1:8080/s.json", true, "127.0.0.1"},
    {"http://127.255.1.2:1/s.json", true, "127.255.1.2"},
    {"http://localhost:9000/s.json", true, "localhost"},
    {"http://LOCALHOST/s.json", true, nullptr},
    {"http://[::1]:9000/s.json", true, "[::1]"},
    {"http://[0:0:0:0:0:0:0:1]/s.json", true, nullptr},
    {"https://[2001:db8::1]/s.json", true, "[2001:db8::1]"},
    // plain http anywhere else
    {"http://settings.example.com/s.json", false, nullptr},
    {"http://127.0.0.1.example/s.json", false, "127.0.0.1.example"},
    {"http://localhost.example/s.json", false, nullptr},
    {"http://128.0.0.1/s.json", false, nullptr},
    {"http://10.0.0.1/s.json", false, nullptr},
    {"http://[::2]/s.json", false, nullptr},
    {"http://[::ffff:127.0.0.1]/s.json", false, nullptr},
    // userinfo, zone ids, ports
    {"https://user@settings.example.com/s.json", false, nullptr},
    {"https://user:pw@settings.example.com/s.json", false, nullptr},
    {"http://user:pw@127.0.0.1/s.json", false, nullptr},
    {"http://[fe80::1%25eth0]/s.json", false, nullptr},
    {"https://settings.example.com:0/s.json", false, nullptr},
    {"https://settings.example.com:65536/s.json", false, nullptr},
    {"https://settings.example.com:port/s.json", false, nullptr},
    // other schemes and shapes
    {"file:///etc/passwd", false, nullptr},
    {"ftp://127.0.0.1/s.json", false, nullptr},
    {"gopher://127.0.0.1/", false, nullptr},
    {"//settings.example.com/s.json", false, nullptr},
    {"settings.example.com/s.json", false, nullptr},
    {"/s.json", false, nullptr},
    {"", false, nullptr},
    {"https://", false, nullptr},
    {"https://bad host/s.json", false, nullptr},
};

class UrlPolicyCases : public ::testing::TestWithParam<Case> {};

// One check per address. A verdict that differs from the table prints the policy's own reason.
TEST_P(UrlPolicyCases, Verdict) {
    const Case& c = GetParam();
    const engine::UrlVerdict v = engine::UrlPolicy::Check(c.url);
    EXPECT_EQ(v.allowed, c.allowed) << c.url << ": " << v.reason;
    if (c.host) {
        EXPECT_EQ(v.host, c.host);
    }
    if (!v.allowed) {
        // Callers can show the reason as it is, so a refusal has to come with one.
        EXPECT_FALSE(v.reason.empty());
        // The reason never repeats the address (it may carry a secret).
        if (*c.url) {
            // The empty address is left out, because searching for an empty string succeeds at
            // position 0 and would fail the check.
            EXPECT_EQ(v.reason.find(c.url), std::string::npos);
        }
    }
}

// With no name generator the cases are numbered, so the address in the verdict's failure message
// is what identifies one.
INSTANTIATE_TEST_SUITE_P(Addresses, UrlPolicyCases, ::testing::ValuesIn(kCases));

}  // namespace url_policy_test
