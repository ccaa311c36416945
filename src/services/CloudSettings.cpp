#include "src/services/CloudSettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace CloudSettings {
namespace {
constexpr const char* kKind = "cloud_kind";      // 0 folder, 1 WebDAV
constexpr const char* kFolder = "cloud_folder";
constexpr const char* kServer = "cloud_server";
constexpr const char* kUser = "cloud_user";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.rfind("127.", 0) != 0) return false;
    // 127.a.b.c with numbers only
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}
}  // namespace

std::optional<platform::CloudAccount> Saved() {
    if (!engine::Prefs::HasKey(kKind)) return std::nullopt;
    platform::CloudAccount account;
    account.kind = engine::Prefs::GetInt(kKind, 0) == 1 ? platform::CloudAccount::Kind::WebDav : platform::CloudAccount::Kind::Folder;
    account.folder = engine::Prefs::GetString(kFolder);
    account.serverUrl = engine::Prefs::GetString(kServer);
    account.user = engine::Prefs::GetString(kUser);
    return account;
}

void Save(const platform::CloudAccount& account) {
    engine::Prefs::SetInt(kKind, account.kind == platform::CloudAccount::Kind::WebDav ? 1 : 0);
    engine::Prefs::SetString(kFolder, account.folder.string());
    engine::Prefs::SetString(kServer, account.serverUrl);
    engine::Prefs::SetString(kUser, account.user);
}

int CheckServerAddress(const std::string& address) {
    const std::string lower = Lower(address);
    std::string rest;
    bool https = false;
    if (lower.rfind("https://", 0) == 0) rest = lower.substr(8), https = true;
    else if (lower.rfind("http://", 0) == 0) rest = lower.substr(7);
    else return 2091;
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos ||
        authority.find_first_of(" \t\r\n") != std::string::npos)
        return 2092;   // no host, or a name and password inside the address
    if (rest.find_first_of("?#") != std::string::npos) return 2098;   // the slot's name goes after the address
    if (https) return 0;
    std::string host = authority;
    if (host.front() == '[') host = host.substr(0, host.find(']') + 1);
    else host = host.substr(0, host.find(':'));
    return IsLoopbackHost(host) ? 0 : 2091;
}

int Check(const platform::CloudAccount& account) {
    if (account.kind == platform::CloudAccount::Kind::Folder)
        return account.folder.empty() || account.folder.is_absolute() ? 0 : 2093;   // empty: the services' default folder
    if (const int key = CheckServerAddress(account.serverUrl)) return key;
    return account.user.empty() ? 2094 : 0;
}

void ApplySaved(platform::IGameServices& services) {
    const auto account = Saved();
    if (!account) return;
    if (Check(*account) != 0) {
        engine::Log::Warning("the cloud account in the preferences cannot be used; the game services keep their own");
        return;
    }
    services.UseAccount(*account);
}

}  // namespace CloudSettings
