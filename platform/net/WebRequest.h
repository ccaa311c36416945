#pragma once
// One web request on a worker thread (libcurl), with a time-out and a size limit, whose result the
// owner picks up on the main thread. The owner keeps the handle and asks `done()` in its per-frame
// step, then reads `response()`; dropping the handle abandons the request (the worker finishes
// alone and its result is thrown away), so a destroyed screen never receives a late answer.
//
// Only http and https are followed; redirects are not. Bodies larger than the limit are cut off
// and reported as an error, never handed on half.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct WebRequestOptions {
    std::string url;
    std::string method = "GET";                 // GET, PUT, PROPFIND, ...
    std::vector<std::string> headers;           // "Name: value"
    std::string body;                           // sent with PUT and the like
    std::string userName, password;             // HTTP basic authentication when userName is set
    double timeoutSeconds = 10.0;               // the whole exchange
    size_t maxBytes = 4u << 20;                 // the largest body accepted
};

struct WebResponse {
    bool ok = false;                            // a complete answer with a 2xx status
    long status = 0;                            // HTTP status, 0 when none arrived
    bool timedOut = false;
    bool tooLarge = false;
    std::string error;                          // why it failed, "" when ok
    std::string body;
    std::map<std::string, std::string> headers; // response headers, names in lower case

    // One "Name: value" line of the answer's header into `headers` (others are left out).
    void AddHeaderLine(const std::string& line);
};

class WebRequest {
public:
    // Starts the request on its own worker thread.
    static std::shared_ptr<WebRequest> Start(WebRequestOptions options);
    // Runs the request on the calling thread (workers and tools only: never on the main thread).
    static WebResponse Perform(const WebRequestOptions& options);

    bool done() const { return m_Done.load(std::memory_order_acquire); }
    const WebResponse& response() const { return m_Response; }   // valid once done()
    const WebRequestOptions& options() const { return m_Options; }

    explicit WebRequest(WebRequestOptions options) : m_Options(std::move(options)) {}

private:
    friend struct WebRequestCompletion;  // the page's fetch callbacks (platform/web/WebFetch.cpp)
    WebRequestOptions m_Options;
    WebResponse m_Response;
    std::atomic<bool> m_Done{false};
};

}  // namespace platform
