#include "platform/games/WebDavSlots.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include <curl/curl.h>

#include "platform/games/DavXml.h"
#include "platform/net/WebRequest.h"

namespace platform {
namespace {

// One body serves two uses: SignIn needs resourcetype to recognise a folder, and ReadHeld needs
// getetag for the conditional write.
constexpr const char* kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:getetag/></D:prop></D:propfind>";

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A part that the address lacks comes back as "", so callers test for empty. The string belongs to
// curl and is freed once copied.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return "";
    std::string text = value;
    curl_free(value);
    return text;
}

bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (host == "localhost") return true;
    // curl hands over IPv6 hosts in their brackets, which inet_pton does not accept, so they are
    // cut off first: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// What a failed exchange means for the game: no answer, or one that broke off, is the network;
// 401 and 403 are the account; anything else failed.
GameServicesStatus Classify(const WebResponse& response) {
    if (response.ok) return GameServicesStatus::Success;
    // This must stand before the next test: an oversized answer may carry a 2xx status and would
    // otherwise pass for a network failure.
    if (response.tooLarge) return GameServicesStatus::Failed;
    if (response.timedOut || response.status < 200 || (response.status < 300)) return GameServicesStatus::NetworkError;
    if (response.status == 401 || response.status == 403) return GameServicesStatus::AuthFailed;
    return GameServicesStatus::Failed;
}

// A refused account gets its own wording even when the response has an error text. Otherwise that
// text is used, or the bare status, as in "HTTP status 500".
std::string Why(const WebResponse& response, const std::string& what) {
    if (response.status == 401 || response.status == 403) return what + ": the server refused the account";
    return what + ": " + (response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
}

}  // namespace

WebDavAddressProblem WebDavAddressCheck(const std::string& url) {
    using Problem = WebDavAddressProblem;
    CURLU* parsed = curl_url();
    if (!parsed) return Problem::NotAnAddress;
    // Parts are read only after a successful parse; the rest stay empty. They are copied out so
    // that the handle can be freed before the first return below.
    const bool readable = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    const std::string scheme = readable ? Lower(UrlPart(parsed, CURLUPART_SCHEME)) : "";
    const std::string host = readable ? UrlPart(parsed, CURLUPART_HOST) : "";
    const bool credentials = readable && (!UrlPart(parsed, CURLUPART_USER).empty() || !UrlPart(parsed, CURLUPART_PASSWORD).empty());
    const bool extras = readable && (!UrlPart(parsed, CURLUPART_QUERY).empty() || !UrlPart(parsed, CURLUPART_FRAGMENT).empty());
    curl_url_cleanup(parsed);

    // curl guesses a scheme for "example.com/dav": insist on one written out.
    const std::string written = Lower(url.substr(0, url.find(':')));
    // The order of these tests decides which problem is reported when several apply. For
    // "example.com/dav" there is no colon, so the whole text is compared with the scheme and
    // differs.
    if (!readable || host.empty() || written != scheme) return Problem::NotAnAddress;
    if (scheme != "https" && scheme != "http") return Problem::NotHttp;
    if (credentials) return Problem::NameOrPasswordInside;
    if (extras) return Problem::QueryOrFragment;
    // Comes after the scheme test, so what remains is http or https; https is accepted for any
    // host.
    if (scheme == "http" && !IsLoopbackHost(host)) return Problem::PlainHttpElsewhere;
    return Problem::None;
}

// What one look at the server found, handed from ReadHeld to Read and Commit. The contents are
// meaningful only with status Success.
struct WebDavSlots::Held {
    GameServicesStatus status = GameServicesStatus::Failed;   // Success, NotFound or the failure
    std::string etag;                                          // "" when the server gave none
    SlotContents contents;
    std::string error;
};

WebDavSlots::WebDavSlots(Settings settings) : m_Settings(std::move(settings)) {}

// Guarantees the closing slash, so that appending a slot name gives a file inside the folder and
// not a longer folder name.
std::string WebDavSlots::Collection() const {
    std::string url = m_Settings.url;
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

namespace {
WebRequestOptions Request(const WebDavSlots::Settings& settings, std::string url, std::string method) {
    WebRequestOptions options;
    options.url = std::move(url);
    options.method = std::move(method);
    options.userName = settings.user;
    options.password = settings.password;
    options.timeoutSeconds = settings.timeoutSeconds;
    // 1 MiB is plenty for the short answers to PROPFIND, MKCOL and PUT. ReadHeld raises it for the
    // GET, which brings the slot's text.
    options.maxBytes = 1u << 20;
    return options;
}
}  // namespace

GameServicesStatus WebDavSlots::SignIn(std::string& userName, std::string& error) {
    if (!CheckWebDavAddress(m_Settings.url, error)) return GameServicesStatus::Failed;
    if (!m_Settings.user.empty() && m_Settings.password.empty()) {
        error = "no password for " + m_Settings.user;
        return GameServicesStatus::AuthFailed;
    }
    WebRequestOptions find = Request(m_Settings, Collection(), "PROPFIND");
    find.headers = {"Depth: 0", "Content-Type: application/xml; charset=utf-8"};
    find.body = kPropfindBody;
    WebResponse found = WebRequest::Perform(find);
    if (found.status == 404) {
        // A folder that is not there yet is made, as the default folder is on a disk.
        const WebResponse made = WebRequest::Perform(Request(m_Settings, Collection(), "MKCOL"));
        if (!made.ok) {
            error = Why(made, "the folder " + Collection() + " is not on the server and could not be made");
            return Classify(made);
        }
        found = WebRequest::Perform(find);
    }
    if (!found.ok) {
        error = Why(found, "the server did not accept the sign-in at " + Collection());
        return Classify(found);
    }
    const DavProperties props = ReadPropfindAnswer(found.body);
    if (found.status != 207 || !props.ok || !props.collection) {
        error = Collection() + " is not a WebDAV folder" + (props.ok || found.status != 207 ? "" : ": " + props.error);
        return GameServicesStatus::Failed;
    }
    userName = m_Settings.user.empty() ? "WebDAV" : m_Settings.user;
    return GameServicesStatus::Success;
}

WebDavSlots::Held WebDavSlots::ReadHeld(const std::string& slot, bool withETag) {
    Held held;
    const std::string url = Collection() + slot;
    if (withETag) {
        // The ETag first: if the slot changes before the text is read, the write conditional on
        // this ETag fails and the slot is read again.
        WebRequestOptions find = Request(m_Settings, url, "PROPFIND");
        find.headers = {"Depth: 0", "Content-Type: application/xml; charset=utf-8"};
        find.body = kPropfindBody;
        const WebResponse found = WebRequest::Perform(find);
        if (found.status == 404) {
            held.status = GameServicesStatus::NotFound;
            return held;
        }
        if (!found.ok) {
            held.status = Classify(found);
            held.error = Why(found, "cannot look at " + url);
            return held;
        }
        const DavProperties props = ReadPropfindAnswer(found.body);
        if (!props.ok) {
            held.status = GameServicesStatus::Failed;
            held.error = "cannot look at " + url + ": " + props.error;
            return held;
        }
        held.etag = props.etag;
    }
    WebRequestOptions get = Request(m_Settings, url, "GET");
    get.headers = {"Cache-Control: no-cache", "Pragma: no-cache"};
    get.maxBytes = m_Settings.maxSlotBytes;
    const WebResponse got = WebRequest::Perform(get);
    if (got.status == 404) {
        held.status = GameServicesStatus::NotFound;
        held.etag.clear();
        return held;
    }
    if (!got.ok) {
        held.status = Classify(got);
        held.error = Why(got, "cannot read " + url);
        return held;
    }
    if (auto it = got.headers.find("etag"); it != got.headers.end() && !it->second.empty()) held.etag = it->second;
    if (!IsSendableETag(held.etag)) {
        // Pasted into If-Match, a line break would be a header of the server's choosing.
        held.status = GameServicesStatus::Failed;
        held.error = "the server gave " + url + " an ETag with control characters, which is never sent back";
        held.etag.clear();
        return held;
    }
    held.status = GameServicesStatus::Success;
    held.contents = DecodeSlotFile(got.body);
    return held;
}

SlotAnswer WebDavSlots::Read(const std::string& slot) {
    SlotAnswer answer;
    if (!IsValidSlotName(slot)) {
        answer.error = "\"" + slot + "\" is not a slot name";
        return answer;
    }
    if (!CheckWebDavAddress(m_Settings.url, answer.error)) return answer;
    // No ETag is asked for, since nothing is written afterwards, which saves a request.
    Held held = ReadHeld(slot, false);
    answer.status = held.status;
    answer.error = held.error;
    // For NotFound and failures the data stays empty, so a caller can tell a missing slot from one
    // holding an empty text.
    if (held.status == GameServicesStatus::Success) {
        answer.meta = std::move(held.contents.meta);
        answer.data = std::move(held.contents.data);
    }
    return answer;
}

SlotAnswer WebDavSlots::Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) {
    SlotAnswer answer;
    if (!IsValidSlotName(slot)) {
        answer.error = "\"" + slot + "\" is not a slot name";
        return answer;
    }
    if (!CheckWebDavAddress(m_Settings.url, answer.error)) return answer;
    const std::string url = Collection() + slot;
    const std::string body = EncodeSlotFile(data, meta);
    // The player confirmed replacing the cloud copy: the first write replaces what was read. Only a
    // copy that another computer wrote after our read (a 412, or a read-back that shows another
    // copy) is a conflict, and there the longer game is kept.
    bool conflict = false;
    for (int attempt = 0; attempt < m_Settings.maxAttempts; ++attempt) {
        Held held = ReadHeld(slot, true);
        if (held.status != GameServicesStatus::Success && held.status != GameServicesStatus::NotFound) {
            answer.status = held.status;
            answer.error = held.error;
            return answer;
        }
        if (conflict && held.status == GameServicesStatus::Success && held.contents.meta.playedTimeMs > meta.playedTimeMs) {
            answer.status = GameServicesStatus::KeptOther;
            answer.meta = held.contents.meta;
            return answer;
        }
        WebRequestOptions put = Request(m_Settings, url, "PUT");
        put.body = body;
        put.headers = {"Content-Type: application/octet-stream"};
        // A weak ETag can never match If-Match: such a write goes unconditional and relies on the
        // read-back below.
        if (held.status == GameServicesStatus::NotFound) put.headers.push_back("If-None-Match: *");
        else if (!held.etag.empty() && held.etag.rfind("W/", 0) != 0) put.headers.push_back("If-Match: " + held.etag);
        ++answer.attempts;
        const WebResponse written = WebRequest::Perform(put);
        if (written.status == 412) {   // another computer wrote after our read: decide again
            conflict = true;
            continue;
        }
        if (!written.ok) {
            answer.status = Classify(written);
            answer.error = Why(written, "cannot write " + url);
            return answer;
        }
        // Read back: the write counts only once the slot is seen holding our copy. A server that
        // ignored the condition may have let another computer's copy in after ours.
        Held now = ReadHeld(slot, false);
        if (now.status != GameServicesStatus::Success) {
            answer.status = now.status == GameServicesStatus::NotFound ? GameServicesStatus::Failed : now.status;
            answer.error = now.error.empty() ? "the server accepted " + url + " but does not hold it" : now.error;
            return answer;
        }
        if (now.contents.data == data && now.contents.meta.playedTimeMs == meta.playedTimeMs) {
            answer.status = GameServicesStatus::Success;
            answer.meta = meta;
            answer.wroteOurs = true;
            return answer;
        }
        conflict = true;
        if (now.contents.meta.playedTimeMs > meta.playedTimeMs) {
            answer.status = GameServicesStatus::KeptOther;
            answer.meta = now.contents.meta;
            return answer;
        }
    }
    answer.status = GameServicesStatus::Failed;
    answer.error = "other computers kept writing " + url + "; gave up after " + std::to_string(answer.attempts) + " tries";
    return answer;
}

}  // namespace platform
