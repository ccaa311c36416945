#pragma once
// One download on a worker thread (libcurl), with a time-out for the whole exchange and a limit on
// the body's size; the owner polls done() on the main thread and reads the result there. Dropping
// the last handle abandons the download: the worker finishes by itself and its result is thrown
// away. Only http and https addresses are fetched; redirects are not followed.
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace CrossApp {

struct HttpResult {
    bool ok = false;           // a whole body with a 2xx status
    long status = 0;           // 0 when no answer came
    std::string error;         // why not, "" when ok
    std::string body;
};

class HttpGet {
public:
    static std::shared_ptr<HttpGet> Start(std::string url, double timeoutSeconds, size_t maxBytes);
    bool done() const { return m_State->done.load(std::memory_order_acquire); }
    const HttpResult& result() const { return m_State->result; }   // valid once done()

private:
    struct State {
        std::atomic<bool> done{false};
        HttpResult result;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace CrossApp
