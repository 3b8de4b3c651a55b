#include "platform/io/web_fetch_client.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <utility>

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// The fetches live in a table on the page's Module, keyed by number; the game polls it once a
// frame, so no JavaScript ever calls back into the game in the middle of something.
EM_JS(int, tolvaro_fetch_start, (const char* url, int timeoutMs, double maxBytes), {
    var table = Module.tolvaroFetches;
    if (!table) table = Module.tolvaroFetches = {next : 1, all : {}};
    var id = table.next++;
    var entry = {done : false, status : 0, error : "", body : null, cancelled : false};
    table.all[id] = entry;
    var controller = typeof AbortController == "function" ? new AbortController() : null;
    entry.controller = controller;
    var timedOut = false;
    var overLimit = {overLimit : true};
    var timer = setTimeout(function() {
        timedOut = true;
        if (controller) controller.abort();
    }, timeoutMs);
    function readLimited(response) {
        if (!response.body || typeof response.body.getReader != "function") {
            return response.arrayBuffer().then(function(buffer) {
                if (buffer.byteLength > maxBytes) throw overLimit;
                return new Uint8Array(buffer);
            });
        }
        var reader = response.body.getReader();
        var chunks = [];
        var total = 0;
        function pump() {
            return reader.read().then(function(part) {
                if (part.done) {
                    var whole = new Uint8Array(total);
                    var at = 0;
                    for (var i = 0; i < chunks.length; ++i) {
                        whole.set(chunks[i], at);
                        at += chunks[i].length;
                    }
                    return whole;
                }
                total += part.value.length;
                if (total > maxBytes) {
                    reader.cancel();
                    throw overLimit;
                }
                chunks.push(part.value);
                return pump();
            });
        }
        return pump();
    }
    var options = {method : "GET", credentials : "omit", redirect : "follow", cache : "no-store"};
    if (controller) options.signal = controller.signal;
    fetch(UTF8ToString(url), options)
        .then(function(response) {
            entry.status = response.status;
            var declared = Number(response.headers.get("Content-Length"));
            if (declared > maxBytes) {
                if (controller) controller.abort();
                throw overLimit;
            }
            return readLimited(response);
        })
        .then(function(body) {
            clearTimeout(timer);
            entry.body = body;
            entry.done = true;
        })
        .catch(function(reason) {
            clearTimeout(timer);
            if (entry.cancelled) {
                entry.error = "cancelled";
            } else if (reason === overLimit) {
                entry.error = "body over limit (" + maxBytes + " bytes)";
            } else if (timedOut) {
                entry.error = "timed out";
            } else {
                entry.error = "network error: " + (reason && reason.message ? reason.message : String(reason));
            }
            entry.done = true;
        });
    return id;
});

EM_JS(int, tolvaro_fetch_done, (int id), {
    var entry = Module.tolvaroFetches.all[id];
    return entry && entry.done ? 1 : 0;
});

EM_JS(int, tolvaro_fetch_status, (int id), { return Module.tolvaroFetches.all[id].status; });

// -1 when the fetch failed: then there is an error text instead of a body.
EM_JS(int, tolvaro_fetch_body_length, (int id), {
    var entry = Module.tolvaroFetches.all[id];
    return entry.body ? entry.body.length : -1;
});

EM_JS(void, tolvaro_fetch_copy_body, (int id, char* out), {
    HEAPU8.set(Module.tolvaroFetches.all[id].body, out);
});

EM_JS(int, tolvaro_fetch_error_length, (int id), {
    return lengthBytesUTF8(Module.tolvaroFetches.all[id].error);
});

EM_JS(void, tolvaro_fetch_copy_error, (int id, char* out, int capacity), {
    stringToUTF8(Module.tolvaroFetches.all[id].error, out, capacity);
});

EM_JS(void, tolvaro_fetch_forget, (int id), { delete Module.tolvaroFetches.all[id]; });

EM_JS(void, tolvaro_fetch_cancel, (int id), {
    var entry = Module.tolvaroFetches.all[id];
    if (!entry) return;
    entry.cancelled = true;
    if (entry.controller) entry.controller.abort();
    delete Module.tolvaroFetches.all[id];
});
// clang-format on

namespace tolvaro {

namespace {

std::string lowerScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return std::isalpha(static_cast<unsigned char>(scheme.front())) ? scheme : std::string();
}

}  // namespace

WebFetchClient::WebFetchClient() : WebFetchClient(Settings{}) {}

WebFetchClient::WebFetchClient(Settings settings) : settings_(std::move(settings)) {}

WebFetchClient::~WebFetchClient() {
    for (Transfer& transfer : transfers_) {
        tolvaro_fetch_cancel(transfer.id);
        transfer.request->fail("cancelled");
    }
}

std::string WebFetchClient::problemWith(const std::string& url) {
    const std::string scheme = lowerScheme(url);
    if (scheme.empty()) return "invalid URL";
    if (scheme != "http" && scheme != "https") return "scheme not allowed: " + scheme;
    // Past the scheme an absolute address has "//" and a host; a relative one would be fetched
    // from the page's own server.
    const std::size_t rest = scheme.size() + 1;
    if (url.compare(rest, 2, "//") != 0 || url.size() <= rest + 2 || url[rest + 2] == '/')
        return "invalid URL";
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ') return "invalid URL";
    }
    return "";
}

std::shared_ptr<WebRequest> WebFetchClient::get(const std::string& url, int timeoutMs) {
    auto request = std::make_shared<WebRequest>(url);
    if (const std::string problem = problemWith(url); !problem.empty()) {
        request->fail(problem);
        return request;
    }
    const int timeout = timeoutMs > 0 ? timeoutMs : settings_.timeoutMs;
    const int id =
        tolvaro_fetch_start(url.c_str(), timeout, static_cast<double>(settings_.maxBodyBytes));
    transfers_.push_back({id, request});
    return request;
}

void WebFetchClient::poll() {
    // Collected in the order they were started, so answers keep a stable order within a frame.
    auto finished =
        std::stable_partition(transfers_.begin(), transfers_.end(),
                              [](const Transfer& t) { return !tolvaro_fetch_done(t.id); });
    std::vector<Transfer> done(std::make_move_iterator(finished),
                               std::make_move_iterator(transfers_.end()));
    transfers_.erase(finished, transfers_.end());
    for (Transfer& transfer : done) {
        const long status = tolvaro_fetch_status(transfer.id);
        const int length = tolvaro_fetch_body_length(transfer.id);
        if (length >= 0) {
            std::string body(static_cast<std::size_t>(length), '\0');
            if (length > 0) tolvaro_fetch_copy_body(transfer.id, body.data());
            transfer.request->complete(status, std::move(body));
        } else {
            const int size = tolvaro_fetch_error_length(transfer.id) + 1;
            std::string error(static_cast<std::size_t>(size), '\0');
            tolvaro_fetch_copy_error(transfer.id, error.data(), size);
            error.resize(static_cast<std::size_t>(size - 1));
            transfer.request->fail(std::move(error), status);
        }
        tolvaro_fetch_forget(transfer.id);
    }
}

}  // namespace tolvaro
