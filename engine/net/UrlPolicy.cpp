/*
 * Decides whether an address may be fetched, working on curl's parsed form of it. ParseUrl() and
 * ResolveAgainst() turn text into a URL handle, and CheckParsed() applies the rules to that
 * handle. UrlPolicy::Check() joins parsing and checking for callers that hold only text;
 * HttpClient calls the pieces itself, so that the handle it checked is the one it gives to curl.
 */
#include "engine/net/UrlPolicy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/net/CurlUrl.h"

namespace engine {

namespace net_detail {

namespace {
// A part of the address, or nullopt-like empty flag when absent.
bool GetPart(CURLU& url, CURLUPart part, std::string& out) {
    // curl allocates the value and the caller must release it with curl_free(). On failure out
    // keeps its old content, so callers that pass an empty string read a missing part as empty.
    char* value = nullptr;
    if (curl_url_get(&url, part, &value, 0) != CURLUE_OK || !value) return false;
    out = value;
    curl_free(value);
    return true;
}

bool HasPart(CURLU& url, CURLUPart part) {
    std::string ignored;
    return GetPart(url, part, ignored);
}
}  // namespace

CurlUrlPtr ParseUrl(std::string_view text) {
    // c_str() would end at the first NUL, and curl would then see a shorter address than the
    // caller passed.
    if (text.find('\0') != std::string_view::npos) return nullptr;
    CurlUrlPtr url(curl_url());
    if (!url) return nullptr;
    const std::string copy(text);
    // With no flags set curl does not guess a scheme, so relative text fails here.
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

// Setting a URL on a handle that already has one resolves it like a link: base path /x/y with
// target z gives /x/z. An absolute target replaces everything. Working on a duplicate leaves base
// intact if this fails.
CurlUrlPtr ResolveAgainst(CURLU& base, std::string_view target) {
    if (target.find('\0') != std::string_view::npos) return nullptr;
    CurlUrlPtr url(curl_url_dup(&base));
    if (!url) return nullptr;
    const std::string copy(target);
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

std::string HostOf(CURLU& url) {
    std::string host;
    GetPart(url, CURLUPART_HOST, host);
    return host;
}

// The first rule broken gives the reason. The host is filled in for refusals too, so that callers
// can log it.
UrlVerdict CheckParsed(CURLU& url) {
    UrlVerdict v;
    v.host = HostOf(url);
    std::string scheme;
    GetPart(url, CURLUPART_SCHEME, scheme);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "https" && scheme != "http") {
        v.reason = "scheme is neither https nor http";
    } else if (v.host.empty()) {
        v.reason = "no host";
    } else if (HasPart(url, CURLUPART_USER) || HasPart(url, CURLUPART_PASSWORD) ||
               HasPart(url, CURLUPART_OPTIONS)) {
        v.reason = "userinfo in the address";
    } else if (HasPart(url, CURLUPART_ZONEID)) {
        v.reason = "zone id in the address";
    } else if (std::string port; GetPart(url, CURLUPART_PORT, port) && port == "0") {
        // An address without an explicit port has no port part and passes.
        v.reason = "port 0";
    } else if (scheme == "http" && !UrlPolicy::IsLoopbackHost(v.host)) {
        v.reason = "plain http to a host other than this machine";
    } else {
        v.allowed = true;
    }
    return v;
}

}  // namespace net_detail

bool UrlPolicy::IsLoopbackHost(std::string_view host) {
    std::string h(host);
    std::transform(h.begin(), h.end(), h.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (h == "localhost") return true;
    // The size test comes first because front() and back() need a non-empty string.
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') {
        in6_addr a6{};
        const std::string inner = h.substr(1, h.size() - 2);
        // Comparing the 16 parsed bytes accepts every spelling, so [0:0:0:0:0:0:0:1] matches as
        // [::1] does.
        return inet_pton(AF_INET6, inner.c_str(), &a6) == 1 &&
               std::memcmp(&a6, &in6addr_loopback, sizeof a6) == 0;
    }
    // inet_pton takes only the dotted quad, so "127.1" or "127.0.0.1.example"
    // are not loopback here (curl's parser writes short forms out in full).
    in_addr a4{};
    return inet_pton(AF_INET, h.c_str(), &a4) == 1 &&
           (reinterpret_cast<const unsigned char*>(&a4.s_addr)[0] == 127);
}

UrlVerdict UrlPolicy::Check(std::string_view url) {
    auto parsed = net_detail::ParseUrl(url);
    if (!parsed) {
        UrlVerdict v;
        v.reason = "not an absolute address";
        return v;
    }
    return net_detail::CheckParsed(*parsed);
}

}  // namespace engine
