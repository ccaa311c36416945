#include "src/services/ClientVersionChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SceneFile.h"
#include "platform/Platform.h"
#include "platform/net/INetwork.h"
#include "platform/net/WebRequest.h"
#include "src/services/AppStore.h"
#include "src/services/Version.h"

SHARDLANDS_REGISTER_COMPONENT(ClientVersionChecker)

#ifndef SHARDLANDS_STORE_DETAILS_URL
#define SHARDLANDS_STORE_DETAILS_URL ""
#endif

namespace {
constexpr size_t kMaxVersionFields = 4;
constexpr size_t kMaxFieldDigits = 5;    // no field of a version of this game runs past 99999

// The casts matter because isspace is undefined for negative char values, which bytes outside
// ASCII can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

// A copy takes only the installed version; a running request and its callback stay with the
// original, so the callback is not called twice.
ClientVersionChecker::ClientVersionChecker(const ClientVersionChecker& other)
    : engine::Component(other), m_InstalledVersion(other.m_InstalledVersion) {}

std::string ClientVersionChecker::StoreDetailsBase() {
    // The environment may point the check elsewhere (tests serve the page on this machine).
    if (const char* env = std::getenv("SHARDLANDS_STORE_DETAILS_URL")) return env;
    return SHARDLANDS_STORE_DETAILS_URL;
}

std::string ClientVersionChecker::StorePageRequestAddress() {
    const std::string base = StoreDetailsBase();
    if (base.empty()) return "";
    // The path is appended directly, so the base must bring its own trailing slash.
    return base + "details?id=" + AppStore::ApplicationIdentifier + "&hl=en";
}

void ClientVersionChecker::check(std::function<void(bool)> callback) {
    // Filled in only when empty, so a version given through SetInstalledVersion stays in force.
    if (m_InstalledVersion.empty()) m_InstalledVersion = Version::kText;
    if (platform::Platform::Network().Reachability() == platform::NetworkReachability::NotReachable) {
        // Here the callback runs inside check, before it returns, so callers must be ready for an
        // immediate answer.
        if (callback) callback(false);
        return;
    }
    platform::WebRequestOptions options;
    options.url = StorePageRequestAddress();
    if (options.url.empty()) {
        // A build without a store address (the desktop's default) has nothing to ask.
        engine::Log::Info("version check: this build names no store page");
        if (callback) callback(false);
        return;
    }
    options.timeoutSeconds = TimeOut;
    options.maxBytes = kMaxPageBytes;
    m_Callback = std::move(callback);
    m_Request = platform::WebRequest::Start(std::move(options));
}

void ClientVersionChecker::Update() {
    if (!m_Request || !m_Request->done()) return;
    // The response is copied because the request is released on the next line.
    const platform::WebResponse response = m_Request->response();
    m_Request.reset();
    // Request and callback are cleared before the call, so isChecking() is already false inside
    // the callback and it may start a new check.
    auto callback = std::move(m_Callback);
    m_Callback = nullptr;
    bool update = false;
    if (response.ok) {
        if (auto version = ReadStoreVersion(response.body)) update = CheckUpdate(*version);
    } else {
        engine::Log::Info("version check: no answer from the store (" + response.error + ")");
    }
    if (callback) callback(update);
}

std::optional<std::string> ClientVersionChecker::ReadStoreVersion(std::string_view page) {
    constexpr std::string_view kCurrent = "Current Version";
    constexpr std::string_view kMarker = "htlgb";
    const size_t current = page.find(kCurrent);                        // 1
    if (current == std::string_view::npos) return std::nullopt;
    std::string_view rest = page.substr(current);
    const size_t first = rest.find(kMarker);                           // 2
    if (first == std::string_view::npos) return std::nullopt;
    const size_t windowStart = first + kMarker.size();
    // A page with fewer than 100 characters after the first marker is rejected, so the window
    // below always has its full length.
    if (windowStart + 100 > rest.size()) return std::nullopt;
    std::string_view window = rest.substr(windowStart, 100);
    const size_t second = window.find(kMarker);                        // 3
    if (second == std::string_view::npos || second + kMarker.size() + 1 > window.size()) return std::nullopt;
    // The extra 1 skips the character after the marker, normally the closing quote of the
    // attribute. For htlgb">1.2.3</span> the tail is >1.2.3</span>, with '>' at 0 and '<' at 6,
    // which leaves the five characters 1.2.3.
    std::string_view tail = window.substr(second + kMarker.size() + 1);
    const size_t open = tail.find('>');                                // 4
    const size_t close = tail.find('<');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
    return std::string(Trim(tail.substr(open + 1, close - open - 1)));
}

std::optional<std::vector<long>> ClientVersionChecker::ParseVersion(std::string_view text) {
    std::vector<long> fields;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        std::string_view field = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty field rejects texts such as "1..2", "1." and "". The digit limit keeps value at
        // 999999999 or less, so it cannot overflow a 32-bit long.
        if (field.empty() || field.size() > kMaxFieldDigits) return std::nullopt;
        long value = 0;
        for (char c : field) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        fields.push_back(value);
        if (fields.size() > kMaxVersionFields) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (fields.size() < 2) return std::nullopt;
    return fields;
}

// Fields compare as numbers from the left: 1.10 is above 1.9, and 1.2 is below 1.2.0 because it
// has fewer fields.
int ClientVersionChecker::CompareVersions(const std::vector<long>& a, const std::vector<long>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;   // with equal fields, fewer fields is the smaller
}

bool ClientVersionChecker::CheckUpdate(const std::string& storeVersion) {
    if (m_InstalledVersion.empty()) m_InstalledVersion = Version::kText;
    const auto store = ParseVersion(storeVersion);
    const auto installed = ParseVersion(m_InstalledVersion);
    if (!store || !installed) return false;
    if (CompareVersions(*store, *installed) <= 0) return false;                      // 1
    // A store page naming a version no release of this game could reach (its major version far
    // past ours) is not believed: recorded, it would silence every real offer after it.
    if ((*store)[0] > (*installed)[0] + kMaxMajorStep) {
        engine::Log::Info("version check: the store names version " + storeVersion + ", which is not believed");
        return false;
    }
    if (engine::Prefs::HasKey(VersionKey)) {                                         // 2
        const auto announced = ParseVersion(engine::Prefs::GetString(VersionKey));
        if (announced && CompareVersions(*store, *announced) <= 0) return false;
    }
    // Recorded only once the player has seen the offer (MarkAnnounced).
    m_Offered = storeVersion;
    return true;
}

void ClientVersionChecker::MarkAnnounced() {
    if (m_Offered.empty()) return;
    engine::Prefs::SetString(VersionKey, m_Offered);                                 // 3
    m_Offered.clear();
}
