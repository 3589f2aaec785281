/*
 * Runs HTTP GETs as curl easy handles on one shared multi handle. Get() parses and checks the
 * address, and StartHop() opens one easy handle per address tried. Poll() drives curl and passes
 * each ended handle to OnTransferDone(), which either starts the next hop or ends the request
 * through Finish(). Finish() only marks a transfer as finished; Reap() takes it out of the list at
 * the end of Poll(). The caller and the Transfer share one HttpRequest, which is how the result
 * gets out and how a dropped handle is noticed.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/net/CurlUrl.h"

namespace engine {

const char* ToString(HttpResultKind kind) {
    switch (kind) {
        case HttpResultKind::Success:
            return "success";
        case HttpResultKind::ConnectionError:
            return "connection error";
        case HttpResultKind::ProtocolError:
            return "protocol error";
        case HttpResultKind::DataProcessingError:
            return "data-processing error";
    }
    return "unknown";
}

// State of one request across all its hops. curl holds raw pointers to it (CURLOPT_WRITEDATA and
// CURLOPT_PRIVATE), so it must not move in memory while easy is set; that is why the client's
// vector stores unique_ptrs.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpOptions options;
    net_detail::CurlUrlPtr url;
    // Null between hops and after Finish(); non-null means it is attached to the multi handle.
    CURL* easy = nullptr;
    std::string body;
    bool overCap = false;
    // Set once in Get(), so every redirect hop gets only the time that is left.
    std::chrono::steady_clock::time_point deadline;
    int redirects = 0;
    bool finished = false;
};

namespace {
using Clock = std::chrono::steady_clock;

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

// Takes a chunk whole or not at all. With a cap of 65536 and 60000 bytes held, a chunk of 8000
// would make 68000, so overCap is set and nothing is appended. Exactly 65536 still passes.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<HttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.options.maxBodyBytes) {
        t.overCap = true;
        return 0;  // curl stops the transfer with a write error
    }
    t.body.append(data, n);
    return n;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A write error comes from OnBody() refusing a chunk. Whatever is not listed, such as timeouts,
// name lookup and TLS failures, counts as a connection error.
HttpResultKind KindOfFailure(CURLcode code, bool overCap) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_BAD_CONTENT_ENCODING:
            return HttpResultKind::DataProcessingError;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // the reply is not HTTP (curl reads it as HTTP/0.9)
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_RANGE_ERROR:
            return HttpResultKind::ProtocolError;
        default:
            return overCap ? HttpResultKind::DataProcessingError : HttpResultKind::ConnectionError;
    }
}

long Millis(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}
}  // namespace

// The network layer (curl, and the TLS library under it) starts with the
// first request: a run that asks for nothing never sets it up.
HttpClient::HttpClient() = default;

// Each easy handle is detached and freed before the multi handle, the order curl asks for. A
// request still in flight is not finished here, so a caller that keeps its handle never sees
// Done() turn true.
HttpClient::~HttpClient() {
    // Quitting never waits: open sockets are closed, nothing is drained.
    for (auto& t : transfers_) {
        if (!t->easy) continue;
        curl_multi_remove_handle(Multi(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

// Always returns a non-null handle. A refused or unparsable address is finished before the return,
// with the default kind ConnectionError, and its Transfer never enters the list.
std::shared_ptr<const HttpRequest> HttpClient::Get(std::string_view url, const HttpOptions& options) {
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<HttpRequest>();
    t->options = options;
    t->deadline = Clock::now() + options.totalTimeout;
    // Taken before t is moved into the list. It is also the second reference that keeps Poll()
    // from treating the request as cancelled.
    std::shared_ptr<const HttpRequest> handle = t->request;
    t->url = net_detail::ParseUrl(url);
    if (!t->url) {
        HttpResult r;
        r.reason = "not an absolute address";
        Finish(*t, std::move(r));
        return handle;
    }
    // Lets Host() answer while the request is in flight; Finish() later replaces the whole result,
    // host included.
    t->request->result_.host = net_detail::HostOf(*t->url);
    const UrlVerdict verdict = net_detail::CheckParsed(*t->url);
    if (!verdict.allowed) {
        HttpResult r;
        r.host = verdict.host;
        r.reason = "address refused: " + verdict.reason;
        Finish(*t, std::move(r));
        return handle;
    }
    if (StartHop(*t)) transfers_.push_back(std::move(t));
    return handle;
}

// Opens a connection attempt for the current t.url. False means the transfer has already been
// given its failure through Finish().
bool HttpClient::StartHop(Transfer& t) {
    if (!multi_) multi_ = curl_multi_init();
    const auto left = t.deadline - Clock::now();
    if (left <= Clock::duration::zero() || !multi_) {
        HttpResult r;
        r.host = net_detail::HostOf(*t.url);
        r.redirects = t.redirects;
        r.reason = multi_ ? "total timeout" : "no network layer";
        Finish(t, std::move(r));
        return false;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        HttpResult r;
        r.host = net_detail::HostOf(*t.url);
        r.reason = "no network layer";
        Finish(t, std::move(r));
        return false;
    }
    t.easy = easy;
    // Bytes of an earlier redirect reply must not count against this hop's cap or end up in its
    // body.
    t.body.clear();
    t.overCap = false;
    // Millis() cuts fractions, so 0.4 ms left would become 0, which curl reads as no timeout at
    // all. At least 1 ms keeps the deadline in force.
    const long total = std::max(1L, Millis(left));
    // curl reads this URL handle in place, so t.url must outlive the easy handle.
    curl_easy_setopt(easy, CURLOPT_CURLU, t.url.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects come back as ordinary replies, so that OnTransferDone() can check each target
    // before anything connects to it.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "MergePatrol");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(total, static_cast<long>(t.options.connectTimeout.count())));
    // Ends the transfer early when the server announces too large a body; OnBody() covers replies
    // that give no length or a wrong one.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_multi_add_handle(Multi(multi_), easy);
    return true;
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    // A handle nobody holds any more is a cancelled request.
    for (auto& t : transfers_)
        if (!t->finished && t->request.use_count() == 1) Finish(*t, HttpResult{});
    // Cancelled transfers have been detached by now, so curl spends no more work on them.
    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(Multi(multi_), &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        // The message must not be read after this call: removing the easy handle invalidates it,
        // so the result code is passed by value. A redirect adds its new handle here, and curl
        // first works on it at the next Poll().
        if (t && !t->finished) OnTransferDone(*t, m->data.result);
    }
    // Comes last because the loop above uses raw Transfer pointers that reaping would free.
    Reap();
}

// Decides what an ended hop means: a transport failure, a redirect to follow or refuse, or a final
// reply.
void HttpClient::OnTransferDone(Transfer& t, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResult r;
    r.host = net_detail::HostOf(*t.url);
    r.redirects = t.redirects;
    // Status and redirect target live in the easy handle, so both are read, and the target copied,
    // before the cleanup below.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    std::string target;
    if (char* next = nullptr; curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next)
        target = next;
    // The handle goes before t.url may be replaced, since curl still refers to that URL until
    // then.
    curl_multi_remove_handle(Multi(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;

    if (code != CURLE_OK) {
        r.kind = KindOfFailure(code, t.overCap);
        if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
            r.reason = "body over " + std::to_string(t.options.maxBodyBytes) + " bytes";
        else if (code == CURLE_UNSUPPORTED_PROTOCOL)
            r.reason = "the reply is not HTTP";
        else
            r.reason = curl_easy_strerror(code);
        Finish(t, std::move(r));
        return;
    }
    if (IsRedirect(r.status)) {
        r.kind = HttpResultKind::ProtocolError;
        // The checks run in order and the first that fails gives the reason. With maxRedirects 3,
        // the third redirect arrives with t.redirects at 2 and is followed; the fourth finds 3 and
        // is refused.
        if (target.empty()) {
            r.reason = "redirect without a target";
        } else if (t.redirects >= t.options.maxRedirects) {
            r.reason = "more than " + std::to_string(t.options.maxRedirects) + " redirects";
        } else if (auto next = net_detail::ResolveAgainst(*t.url, target); !next) {
            r.reason = "redirect to a malformed address";
        } else if (const UrlVerdict v = net_detail::CheckParsed(*next); !v.allowed) {
            r.reason = "redirect refused: " + v.reason;
        } else {
            t.url = std::move(next);
            ++t.redirects;
            // The return value can be ignored: on failure the transfer is already finished, and
            // Reap() removes it from the list it is still in.
            StartHop(t);
            return;
        }
        Finish(t, std::move(r));
        return;
    }
    // Other replies, such as 404 or 304, are protocol errors but keep their body.
    r.kind = r.status >= 200 && r.status < 300 ? HttpResultKind::Success : HttpResultKind::ProtocolError;
    if (r.kind == HttpResultKind::ProtocolError) r.reason = "HTTP status " + std::to_string(r.status);
    r.body = std::move(t.body);
    Finish(t, std::move(r));
}

// The one place where a request ends. It detaches a handle that is still running, as for a
// cancelled request, and sets done_ after the result is in place. It leaves transfers_ alone, so
// it may be called while the list is being walked.
void HttpClient::Finish(Transfer& t, HttpResult result) {
    if (t.easy) {
        curl_multi_remove_handle(Multi(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.finished = true;
    t.body.clear();
    t.body.shrink_to_fit();
    t.request->result_ = std::move(result);
    t.request->done_ = true;
}

// Moves only the unique_ptrs, so the pointers curl holds to the remaining transfers stay valid.
void HttpClient::Reap() {
    transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                    [](const std::unique_ptr<Transfer>& t) { return t->finished; }),
                     transfers_.end());
}

}  // namespace engine
