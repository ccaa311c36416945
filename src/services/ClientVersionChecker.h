#pragma once
// Asks the store's public page of the game for the current version at start, and decides whether
// to announce an update: only a store version newer than the installed one, and newer than the
// last one announced ("client_ver" in the preferences, recorded once the offer has shown), so each
// store version is offered at most once per installation. The check never holds the game up: a 2 s time-out, the request on a
// worker thread, the answer delivered from this component's per-frame step, and every failure
// (no network, time-out, error status, a page without the markers, an unreadable version) counts
// as no update, silently.
//
// A component of the start screen. The installed version is the build's (project VERSION).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace platform {
class WebRequest;
}

class ClientVersionChecker : public engine::Component {
    SHARDLANDS_COMPONENT(ClientVersionChecker)
public:
    static constexpr float TimeOut = 2.0f;                    // seconds
    static constexpr const char* VersionKey = "client_ver";
    static constexpr size_t kMaxPageBytes = 4u << 20;         // a store page is far smaller

    ClientVersionChecker() = default;
    ClientVersionChecker(const ClientVersionChecker& other);

    // Calls callback once: false at once without network (no request), otherwise with the
    // result of the store page's version, from a later frame.
    void check(std::function<void(bool)> callback);
    // Announce this store version? Yes only for a version newer than the installed one and than
    // the last one announced, and one this game could reach (each field at most 99999, the major
    // version at most kMaxMajorStep past ours). Records nothing: the start screen calls
    // MarkAnnounced once the offer has shown, so an offer the player never saw comes again.
    bool CheckUpdate(const std::string& storeVersion);
    void MarkAnnounced();                                     // records the offered version under "client_ver"
    static constexpr long kMaxMajorStep = 100;

    bool isChecking() const { return m_Request != nullptr; }
    std::string installedVersion() const { return m_InstalledVersion; }
    void SetInstalledVersion(std::string version) { m_InstalledVersion = std::move(version); }   // tests

    // The store's app-details address (a build setting; the environment variable
    // SHARDLANDS_STORE_DETAILS_URL replaces it) and the page asked for: "" when the build names none.
    static std::string StoreDetailsBase();
    static std::string StorePageRequestAddress();

    // Pure helpers, public for their tests.
    static std::optional<std::string> ReadStoreVersion(std::string_view page);   // the markers, as the store writes them
    static std::optional<std::vector<long>> ParseVersion(std::string_view text);  // 2 to 4 numeric fields
    static int CompareVersions(const std::vector<long>& a, const std::vector<long>& b);  // <0, 0, >0

protected:
    void Update() override;

private:
    std::shared_ptr<platform::WebRequest> m_Request;
    std::function<void(bool)> m_Callback;
    std::string m_InstalledVersion;
    std::string m_Offered;                                    // the version CheckUpdate said yes to, until shown
};
