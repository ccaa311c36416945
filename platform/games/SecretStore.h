#pragma once
// Where the cloud account's password is kept. On the desktop that is the secret store of the
// player's session (GNOME Keyring, KWallet and the like, through libsecret), which keeps it
// encrypted between runs; where no secret service answers, the password lives in memory for this
// run only. A password is never written to a file or a log line by the game.
//
// The calls may wait on the session bus (or on the keyring asking the player to unlock it), so the
// game services make them on their worker thread, never on the main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    // True when passwords survive the end of the run.
    virtual bool KeepsBetweenRuns() const = 0;
    // The password stored for this server and user, if any.
    virtual std::optional<std::string> Lookup(const std::string& server, const std::string& user) = 0;
    // Stores (or replaces) it; false with the reason in `error` (never the password).
    virtual bool Store(const std::string& server, const std::string& user, const std::string& password,
                       std::string& error) = 0;
    // Forgets it; nothing happens when none is stored.
    virtual void Forget(const std::string& server, const std::string& user) = 0;
};

// This run only.
class MemorySecretStore : public ISecretStore {
public:
    bool KeepsBetweenRuns() const override { return false; }
    std::optional<std::string> Lookup(const std::string& server, const std::string& user) override;
    bool Store(const std::string& server, const std::string& user, const std::string& password,
               std::string& error) override;
    void Forget(const std::string& server, const std::string& user) override;

private:
    std::map<std::pair<std::string, std::string>, std::string> m_Passwords;
};

// The session's secret service through libsecret. Items carry the attributes "server" and "user"
// under the schema "org.shardlands.CloudAccount", labelled so that the player recognises them in
// the desktop's password manager.
class DesktopSecretStore : public ISecretStore {
public:
    // A store when a secret service answers on the session bus, else nullptr with the reason. It
    // never starts a session bus of its own.
    static std::unique_ptr<DesktopSecretStore> Open(std::string& reason);

    bool KeepsBetweenRuns() const override { return true; }
    std::optional<std::string> Lookup(const std::string& server, const std::string& user) override;
    bool Store(const std::string& server, const std::string& user, const std::string& password,
               std::string& error) override;
    void Forget(const std::string& server, const std::string& user) override;

private:
    DesktopSecretStore() = default;
};

// The desktop's store where a secret service runs, else one in memory; `note` says which and why.
std::unique_ptr<ISecretStore> OpenSecretStore(std::string& note);

}  // namespace platform
