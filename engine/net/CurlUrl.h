#pragma once
// Internal to engine/net: a parsed address (curl's URL handle) and the policy
// check on it. Transfers are given the same handle that was checked.
#include <curl/curl.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/net/UrlPolicy.h"

namespace engine::net_detail {

struct CurlUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Null when curl cannot parse text as an absolute address.
CurlUrlPtr ParseUrl(std::string_view text);
// Resolves a redirect target against the address it came from.
CurlUrlPtr ResolveAgainst(CURLU& base, std::string_view target);
UrlVerdict CheckParsed(CURLU& url);
std::string HostOf(CURLU& url);

}  // namespace engine::net_detail
