#include "platform/net/WebRequest.h"

#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace platform {
namespace {

// curl_global_init is not thread-safe in every libcurl build, so concurrent first requests wait
// here for a single call.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    WebResponse* response;
    size_t maxBytes;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A total exactly at the limit passes: with maxBytes 100 and 90 bytes held, a chunk of 10 is
    // kept and one of 11 is refused. Returning 0 then makes libcurl end with a write error.
    if (t->response->body.size() + n > t->maxBytes) {
        t->response->tooLarge = true;
        return 0;   // stops the transfer
    }
    t->response->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->response->AddHeaderLine(std::string(data, n));
    return n;
}

}  // namespace

WebResponse WebRequest::Perform(const WebRequestOptions& options) {
    GlobalInitOnce();
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a web request";
        return response;
    }
    Transfer transfer{&response, options.maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Stops libcurl from using signals for time-outs, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (options.method != "GET") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, options.method.c_str());
    // POSTFIELDS alone would send a POST; the custom method above keeps the verb, such as PUT.
    // libcurl does not copy this body, so options must outlive the transfer.
    if (!options.body.empty() || options.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
    }
    if (!options.userName.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, options.userName.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, options.password.c_str());
    }
    curl_slist* headers = nullptr;
    for (const auto& h : options.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (code == CURLE_OPERATION_TIMEDOUT) response.timedOut = true;
    if (code == CURLE_FILESIZE_EXCEEDED) response.tooLarge = true;
    // Tested before the code, because a stop from OnBody arrives as a plain write error.
    if (response.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
        response.body.clear();
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        response.body.clear();
    } else if (response.status < 200 || response.status > 299) {
        // The body stays here, so a 404 page can still be read although ok is false.
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    if (headers) curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

std::shared_ptr<WebRequest> WebRequest::Start(WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(std::move(options));
    GlobalInitOnce();
    std::thread([request] {
        // Whatever goes wrong is this request's failure, never the game's.
        try {
            request->m_Response = Perform(request->m_Options);
        } catch (const std::exception& e) {
            request->m_Response = WebResponse{};
            request->m_Response.error = std::string("the request stopped: ") + e.what();
        } catch (...) {
            request->m_Response = WebResponse{};
            request->m_Response.error = "the request stopped";
        }
        request->m_Done.store(true, std::memory_order_release);
    }).detach();
    return request;
}

}  // namespace platform
