// Cloud save in a page. A page has no secret store and cannot reach a folder of the computer, and
// its requests cannot wait for an answer the way the desktop's cloud worker does: the Cloud view
// still checks addresses as on the desktop, and the services answer plainly that cloud save is
// the desktop game's (the page keeps the player's progress in the browser's own storage).
#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>

#include "engine/core/Log.h"
#include "platform/games/IGameServices.h"
#include "platform/games/SecretStore.h"
#include "platform/games/WebDavSlots.h"
#include "platform/web/WebServices.h"

namespace platform {
namespace {

constexpr const char* kNeedsDesktop = "cloud save needs the desktop game; this page keeps progress in the browser";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// 127.0.0.0/8, ::1 and localhost, written as an address's host part.
bool IsLoopbackHost(std::string host) {
    host = Lower(host);
    if (host == "localhost" || host == "[::1]") return true;
    int parts = 0, value = -1;
    for (char c : host + ".") {
        if (c == '.') {
            if (value < 0 || value > 255) return false;
            if (parts == 0 && value != 127) return false;
            ++parts;
            value = -1;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255) return false;
        } else {
            return false;
        }
    }
    return parts == 4;
}

}  // namespace

WebDavAddressProblem WebDavAddressCheck(const std::string& url) {
    using Problem = WebDavAddressProblem;
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return Problem::NotAnAddress;
    const std::string scheme = Lower(url.substr(0, colon));
    if (!std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return Problem::NotAnAddress;
    const size_t from = colon + 3;
    const size_t end = url.find_first_of("/?#", from);
    const std::string authority = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
    const size_t at = authority.rfind('@');
    std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() != '[') host = host.substr(0, host.find(':'));
    else host = host.substr(0, host.find(']') + 1);
    if (host.empty() || host.find_first_of(" \t\r\n") != std::string::npos) return Problem::NotAnAddress;
    if (scheme != "https" && scheme != "http") return Problem::NotHttp;
    if (at != std::string::npos) return Problem::NameOrPasswordInside;
    if (end != std::string::npos && url.find_first_of("?#", end) != std::string::npos) return Problem::QueryOrFragment;
    if (scheme == "http" && !IsLoopbackHost(host)) return Problem::PlainHttpElsewhere;
    return Problem::None;
}

WebDavSlots::WebDavSlots(Settings settings) : m_Settings(std::move(settings)) {}

GameServicesStatus WebDavSlots::SignIn(std::string&, std::string& error) {
    error = kNeedsDesktop;
    return GameServicesStatus::Failed;
}

SlotAnswer WebDavSlots::Read(const std::string&) {
    SlotAnswer answer;
    answer.error = kNeedsDesktop;
    return answer;
}

SlotAnswer WebDavSlots::Commit(const std::string&, const std::string&, const SavedGameMetadata&) {
    SlotAnswer answer;
    answer.error = kNeedsDesktop;
    return answer;
}

std::unique_ptr<ISecretStore> OpenSecretStore(std::string& note) {
    note = "passwords are kept while the page is open (a page has no secret store)";
    return std::make_unique<MemorySecretStore>();
}

// Every operation fails, one frame later as the desktop's would, and says why once in the log.
class PageGameServices final : public IGameServices {
public:
    void UseAccount(const CloudAccount& account) override { m_Account = account; }
    CloudAccount account() const override { return m_Account; }
    void SetPassword(const std::string& password) override { m_Password = password; }
    bool HasPassword() const override { return !m_Password.empty(); }
    bool HasSecretStore() const override { return false; }
    void SignIn(SignInDone done) override {
        Later([done = std::move(done)] { if (done) done(false); });
    }
    bool IsSignedIn() const override { return false; }
    std::string UserName() const override { return ""; }
    std::string UserImageUrl() const override { return ""; }
    void ShowAchievements() override {}
    void ShowLeaderboards() override {}
    void ReportAchievement(const std::string&, double) override {}
    void ReportScore(const std::string&, std::int64_t) override {}
    void CommitSlot(const std::string&, const std::string&, const SavedGameMetadata&, CommitDone done) override {
        Later([done = std::move(done)] { if (done) done(GameServicesStatus::Failed); });
    }
    void ReadSlot(const std::string&, ReadDone done) override {
        Later([done = std::move(done)] { if (done) done(GameServicesStatus::Failed, {}, std::nullopt); });
    }
    void Poll() override {
        std::deque<std::function<void()>> now;
        now.swap(m_Pending);
        for (auto& step : now) step();
    }

private:
    void Later(std::function<void()> step) {
        if (!m_Told) engine::Log::Info(std::string("cloud: ") + kNeedsDesktop);
        m_Told = true;
        m_Pending.push_back(std::move(step));
    }
    CloudAccount m_Account;
    std::string m_Password;
    std::deque<std::function<void()>> m_Pending;
    bool m_Told = false;
};

std::unique_ptr<IGameServices> MakePageGameServices() { return std::make_unique<PageGameServices>(); }

}  // namespace platform
