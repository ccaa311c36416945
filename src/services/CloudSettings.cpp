/*
 * Carries the player's cloud account between the preferences and the game services. Save writes
 * the account under four keys, Saved rebuilds it from them, and Check decides whether an account
 * is usable, leaving the server address to CheckServerAddress. ApplySaved chains these: read,
 * check, then hand over with UseAccount.
 */
#include "src/services/CloudSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "platform/games/WebDavSlots.h"

namespace CloudSettings {
namespace {
constexpr const char* kKind = "cloud_kind";      // 0 folder, 1 WebDAV
constexpr const char* kFolder = "cloud_folder";
constexpr const char* kServer = "cloud_server";
constexpr const char* kUser = "cloud_user";
}  // namespace

std::optional<platform::CloudAccount> Saved() {
    // The kind key alone tells a kept account from none, since Save writes it for either kind.
    if (!engine::Prefs::HasKey(kKind)) return std::nullopt;
    platform::CloudAccount account;
    // A stored number other than 1, such as 7, reads back as Folder.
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
    // The services' own check, so the view never keeps an address they would refuse.
    switch (platform::WebDavAddressCheck(address)) {
    case platform::WebDavAddressProblem::None: return 0;
    case platform::WebDavAddressProblem::NameOrPasswordInside: return 2092;
    case platform::WebDavAddressProblem::QueryOrFragment: return 2098;   // the slot's name goes after the address
    case platform::WebDavAddressProblem::NotAnAddress:
    case platform::WebDavAddressProblem::NotHttp:
    case platform::WebDavAddressProblem::PlainHttpElsewhere: break;
    }
    // The cases that break out of the switch share this key.
    return 2091;
}

int Check(const platform::CloudAccount& account) {
    if (account.kind == platform::CloudAccount::Kind::Folder)
        return account.folder.empty() || account.folder.is_absolute() ? 0 : 2093;   // empty: the services' default folder
    // The address is judged before the user name: with both wrong the result is 2091, 2092 or
    // 2098, and 2094 shows up once the address passes.
    if (const int key = CheckServerAddress(account.serverUrl)) return key;
    return account.user.empty() ? 2094 : 0;
}

void ApplySaved(platform::IGameServices& services) {
    const auto account = Saved();
    if (!account) return;
    // Save checks nothing itself, so a kept account, say one with a relative folder, can still
    // fail here.
    if (Check(*account) != 0) {
        engine::Log::Warning("the cloud account in the preferences cannot be used; the game services keep their own");
        return;
    }
    services.UseAccount(*account);
}

}  // namespace CloudSettings
