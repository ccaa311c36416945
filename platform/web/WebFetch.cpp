// Web requests in a page: the browser's fetch, answered through callbacks on the page's one
// thread. The owner polls done() once a frame, as on the desktop. Cross-origin addresses need
// the server's CORS headers; the browser follows redirects itself.
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/net/WebRequest.h"

namespace platform {
namespace {

// One fetch in flight: keeps the request alive and the strings fetch points into.
struct InFlight {
    std::shared_ptr<WebRequest> request;
    WebResponse* response = nullptr;
    std::string method;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    std::string body;
};

void ReadHeaders(emscripten_fetch_t* fetch, WebResponse& out) {
    const size_t size = emscripten_fetch_get_response_headers_length(fetch);
    std::string text(size + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    size_t from = 0;
    while (from < size) {
        size_t end = text.find("\r\n", from);
        if (end == std::string::npos || end > size) end = size;
        out.AddHeaderLine(text.substr(from, end - from));
        from = end + 2;
    }
}

}  // namespace

// Set by WebRequest::Start's callbacks: the request is done once its answer is in.
struct WebRequestCompletion {
    static void Finish(InFlight* flight, emscripten_fetch_t* fetch, bool transferred) {
        WebResponse& r = *flight->response;
        const WebRequestOptions& options = flight->request->options();
        r.status = fetch->status;
        if (transferred) ReadHeaders(fetch, r);
        if (fetch->numBytes > options.maxBytes) {
            r.tooLarge = true;
            r.error = "the answer is larger than " + std::to_string(options.maxBytes) + " bytes";
        } else if (fetch->status == 0) {
            // the browser tells no more: no answer in time, no connection, or no CORS permission
            r.error = "the server could not be reached (or does not allow this page to ask)";
        } else if (fetch->status < 200 || fetch->status > 299) {
            r.error = "HTTP status " + std::to_string(fetch->status);
        } else {
            r.ok = true;
            r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        }
        flight->request->m_Done.store(true, std::memory_order_release);
        emscripten_fetch_close(fetch);
        delete flight;
    }
};

WebResponse WebRequest::Perform(const WebRequestOptions&) {
    WebResponse response;
    response.error = "a page cannot wait for a web answer: it asks with WebRequest::Start";
    return response;
}

std::shared_ptr<WebRequest> WebRequest::Start(WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(std::move(options));
    const WebRequestOptions& o = request->m_Options;
    const std::string scheme = o.url.substr(0, o.url.find(':'));
    if (scheme != "http" && scheme != "https") {
        request->m_Response.error = "only http and https addresses are asked";
        request->m_Done.store(true, std::memory_order_release);
        return request;
    }
    auto* flight = new InFlight;
    flight->request = request;
    flight->response = &request->m_Response;
    flight->method = o.method;
    for (const std::string& h : o.headers) {
        const size_t colon = h.find(':');
        if (colon == std::string::npos) continue;
        std::string value = h.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        flight->headerText.push_back(h.substr(0, colon));
        flight->headerText.push_back(value);
    }
    for (const std::string& t : flight->headerText) flight->headers.push_back(t.c_str());
    flight->headers.push_back(nullptr);
    flight->body = o.body;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, flight->method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(o.timeoutSeconds * 1000.0);
    attr.requestHeaders = flight->headers.data();
    if (!flight->body.empty()) {
        attr.requestData = flight->body.data();
        attr.requestDataSize = flight->body.size();
    }
    if (!o.userName.empty()) {
        attr.userName = o.userName.c_str();
        attr.password = o.password.c_str();
    }
    attr.userData = flight;
    attr.onsuccess = [](emscripten_fetch_t* f) { WebRequestCompletion::Finish(static_cast<InFlight*>(f->userData), f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { WebRequestCompletion::Finish(static_cast<InFlight*>(f->userData), f, f->status != 0); };
    emscripten_fetch(&attr, o.url.c_str());
    return request;
}

}  // namespace platform
