/*
 * Fetches one address with libcurl on a detached thread. Start hands the worker a shared State;
 * Perform fills its result while Write gathers the body under the size limit, and the done flag is
 * then raised for the polling owner.
 */
#include "src/crossapp/HttpGet.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

namespace CrossApp {
namespace {
struct Sink {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
};

// Returning fewer bytes than given makes curl stop. With a limit of 1000 and 900 held, a piece of
// 200 is refused, while one of 100 still fits.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body->size() + n > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;   // ends the transfer
    }
    sink->body->append(data, n);
    return n;
}

HttpResult Perform(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "no web client";
        return r;
    }
    Sink sink{&r.body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which do not suit a threaded program.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);
    // Tested first, since a stop by Write reaches curl as a mere write error.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.error = "no answer within " + std::to_string(timeoutSeconds) + " s";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    // Drops a partial body or an error page.
    if (!r.ok) r.body.clear();
    return r;
}
}  // namespace

std::shared_ptr<HttpGet> HttpGet::Start(std::string url, double timeoutSeconds, size_t maxBytes) {
    auto get = std::make_shared<HttpGet>();
    std::shared_ptr<State> state = get->m_State;
    // The worker owns the State, not the HttpGet, so it can finish after the handle is dropped.
    std::thread([state, url = std::move(url), timeoutSeconds, maxBytes] {
        state->result = Perform(url, timeoutSeconds, maxBytes);
        // Release pairs with the acquire in done(): whoever sees true also sees the whole result.
        state->done.store(true, std::memory_order_release);
    }).detach();
    return get;
}

}  // namespace CrossApp
