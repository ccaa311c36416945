#pragma once
// Which cloud the saves go to, as the player chose it in the Cloud view: a folder, or a WebDAV
// server with a user name. Kept in the preferences ("cloud_kind", "cloud_folder",
// "cloud_server", "cloud_user"); the password never is: it goes to the game services, which keep
// it in the desktop's secret store or for this run only.
#include <optional>
#include <string>

#include "platform/games/IGameServices.h"

namespace CloudSettings {

// The account kept in the preferences; none when the player never chose one (the services keep
// their own default then).
std::optional<platform::CloudAccount> Saved();
void Save(const platform::CloudAccount& account);

// The text key that says what is wrong with a server address, or 0 when it can be used: https,
// or http only on this computer (127.x.x.x, localhost, [::1]); no name or password inside it,
// no query or fragment.
int CheckServerAddress(const std::string& address);
// The text key that says what is wrong with the account, or 0. An empty folder is the game
// services' default folder.
int Check(const platform::CloudAccount& account);

// At start-up: the kept account, if any, for the services.
void ApplySaved(platform::IGameServices& services);

}  // namespace CloudSettings
