/*
 * Runs HTTP GETs without blocking the caller. get() checks the URL, sets up a curl easy handle and
 * stores it with its shared WebRequest in transfers_. poll() then drives the whole list and passes
 * each finished handle to finish(), which settles the request and frees the transfer. Nothing here
 * takes a lock, so calls on one client must not overlap across threads.
 */
#include "platform/io/curl_web_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

namespace tolvaro {

namespace {

void ensureCurlGlobal() {
    // Once per process; libcurl wants this before any other call and never torn down mid-run.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

CURLM* asMulti(void* handle) {
    return static_cast<CURLM*>(handle);
}

// The scheme of an absolute URL in lower case, or empty when the URL does not parse.
std::string schemeOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string scheme;
    // The flag lets schemes curl cannot handle still parse, so get() can name the refused scheme
    // instead of reporting a bad URL. No default scheme is supplied, so "example.com/x" fails here
    // and yields an empty string.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) {
            scheme = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(parsed);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return scheme;
}

std::string overLimitMessage(std::size_t limit) {
    return "body over limit (" + std::to_string(limit) + " bytes)";
}

}  // namespace

// One GET in flight. Curl keeps raw pointers to this object and to errorText, so it must stay at
// one address until the easy handle is cleaned up; that is why transfers_ holds unique_ptrs. There
// is no destructor for `easy`: whoever drops a Transfer cleans the handle up first.
struct CurlWebClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    std::string body;
    std::size_t limit = 0;
    bool overLimit = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // Curl calls this for each piece of body it receives. Returning anything but the byte count
    // makes it abort with a write error.
    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Compares against the room left, which cannot wrap because body never grows past limit.
        // With a limit of 4194304 and 4190000 bytes held, 4304 remain, so a piece of 5000 is
        // refused whole.
        if (bytes > self->limit - self->body.size()) {
            // Stop here rather than buffer a body we would throw away; curl aborts the transfer.
            self->overLimit = true;
            return 0;
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

CurlWebClient::CurlWebClient() : CurlWebClient(Settings{}) {}

CurlWebClient::CurlWebClient(Settings settings) : settings_(std::move(settings)) {
    ensureCurlGlobal();
    // A null result does not stop construction: get() then answers each http or https URL with a
    // failed request, and poll() returns at once.
    multi_ = curl_multi_init();
}

CurlWebClient::~CurlWebClient() {
    for (auto& transfer : transfers_) {
        // Each easy handle leaves the multi handle before it is freed, and the multi handle goes
        // last.
        curl_multi_remove_handle(asMulti(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->fail("cancelled");
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

// Never returns null: a refusal or set-up error comes back as a request that has already failed.
std::shared_ptr<WebRequest> CurlWebClient::get(const std::string& url, int timeoutMs) {
    auto request = std::make_shared<WebRequest>(url);
    // Refused before any transfer, so a file:// or ftp:// URL never touches the disk or network.
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) {
        request->fail("invalid URL");
        return request;
    }
    if (scheme != "http" && scheme != "https") {
        request->fail("scheme not allowed: " + scheme);
        return request;
    }
    if (!multi_) {
        request->fail("web client unavailable");
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
        request->fail("web client unavailable");
        return request;
    }
    transfer->request = request;
    transfer->limit = settings_.maxBodyBytes;

    CURL* easy = transfer->easy;
    // Zero or a negative time-out selects the configured one.
    const long timeout = timeoutMs > 0 ? timeoutMs : settings_.timeoutMs;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // No signals: the game has other threads, and the resolver is curl's asynchronous one.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
    // Connecting may not outlast the whole transfer: a time-out of 2000 lowers the default 5000 to
    // 2000, while 10000 leaves it at 5000.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min<long>(settings_.connectTimeoutMs, timeout)));
#if LIBCURL_VERSION_NUM >= 0x075500
    // The scheme check above sees only the first URL; the redirect list makes curl apply the same
    // rule to each later hop.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // With the default of 3, a fourth redirect ends the transfer as an error.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
    // A declared Content-Length past the limit fails before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    // A proxy from the environment must never see traffic meant for this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    // On failure the handle was never attached, so it only needs its own cleanup; the Transfer is
    // freed on return.
    if (curl_multi_add_handle(asMulti(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->fail("web client unavailable");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

// Transfers move only inside this call, which is also where time-outs are noticed and requests
// settled, so it has to be called repeatedly.
void CurlWebClient::poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with its handle: copy what we need first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        finish(easy, static_cast<int>(result));
    }
}

void CurlWebClient::waitForActivity(int timeoutMs) {
    // curl_multi_poll with no transfers would wait the whole time for nothing.
    if (!multi_ || transfers_.empty()) return;
    // Returns early when a socket is ready, but moves no data itself; a poll() must follow.
    curl_multi_poll(asMulti(multi_), nullptr, 0, timeoutMs, nullptr);
}

void CurlWebClient::finish(void* handle, int resultCode) {
    CURL* easy = static_cast<CURL*>(handle);
    const auto result = static_cast<CURLcode>(resultCode);
    auto found = std::find_if(transfers_.begin(), transfers_.end(),
                              [easy](const auto& transfer) { return transfer->easy == easy; });
    if (found == transfers_.end()) return;
    Transfer& transfer = **found;

    long status = 0;
    // Stays 0 when no response arrived, for instance after a failed connection.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Tested first because an abort from onData reaches us as a plain write error, which would
    // hide the real reason.
    if (transfer.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        transfer.request->fail(overLimitMessage(settings_.maxBodyBytes), status);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        transfer.request->fail("timed out", status);
    } else if (result != CURLE_OK) {
        // errorText starts zeroed, so an empty first byte means curl left no detail and its
        // generic text is used.
        const std::string detail =
            transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        transfer.request->fail(detail, status);
    } else {
        // Any HTTP status counts as completed, so a 404 arrives here with its body and the caller
        // must look at the status.
        transfer.request->complete(status, std::move(transfer.body));
    }

    // The handle still points into the Transfer, so it is detached and freed before erase()
    // destroys that object.
    curl_multi_remove_handle(asMulti(multi_), easy);
    curl_easy_cleanup(easy);
    transfers_.erase(found);
}

}  // namespace tolvaro
