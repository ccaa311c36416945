// Where the cloud account's password is kept: the desktop's secret store when one runs, this run's
// memory otherwise; never a file or a log line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/games/SecretStore.h"
#include "platform/support/GameServicesHelpers.h"

namespace fs = std::filesystem;
using platform::CloudAccount;
using platform::DesktopGameServices;
using platform::ISecretStore;
using platform::MemorySecretStore;

namespace {

// The key is the server and user together: alice on two servers and bob on the first one do not
// disturb each other. Storing again for the same pair replaces the password, so "one" gives way to
// "four", and Forget removes just that pair.
TEST(SecretStoreTest, MemoryKeepsOnePasswordPerServerAndUser) {
    MemorySecretStore store;
    std::string error;
    EXPECT_FALSE(store.KeepsBetweenRuns());
    EXPECT_FALSE(store.Lookup("https://a.example/dav/", "alice"));
    ASSERT_TRUE(store.Store("https://a.example/dav/", "alice", "one", error));
    ASSERT_TRUE(store.Store("https://a.example/dav/", "bob", "two", error));
    ASSERT_TRUE(store.Store("https://b.example/dav/", "alice", "three", error));
    ASSERT_TRUE(store.Store("https://a.example/dav/", "alice", "four", error));
    EXPECT_EQ(store.Lookup("https://a.example/dav/", "alice").value_or(""), "four");
    EXPECT_EQ(store.Lookup("https://a.example/dav/", "bob").value_or(""), "two");
    EXPECT_EQ(store.Lookup("https://b.example/dav/", "alice").value_or(""), "three");
    store.Forget("https://a.example/dav/", "alice");
    EXPECT_FALSE(store.Lookup("https://a.example/dav/", "alice"));
    EXPECT_EQ(store.Lookup("https://a.example/dav/", "bob").value_or(""), "two");
}

// No session bus at all (a bare terminal, CI): the desktop store is not there, and it does not
// try to start a bus of its own; the game falls back to memory.
TEST(SecretStoreTest, WithoutASessionBusPasswordsLiveInMemory) {
    const fs::path runtime = fs::temp_directory_path() / ("no-bus-" + std::to_string(::getpid()));
    fs::create_directories(runtime);
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before unsetenv, since the pointer from getenv need not stay valid. Later oldBus is
    // only compared with null; the copy supplies the value to put back.
    const std::string savedBus = oldBus ? oldBus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Unsetting the bus address is not enough, because D-Bus clients may also look for a socket
    // named bus in XDG_RUNTIME_DIR. This new folder has none.
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    std::string reason;
    EXPECT_EQ(platform::DesktopSecretStore::Open(reason), nullptr);
    EXPECT_EQ(reason, "no session bus");
    std::string note;
    // Where Open returned null, this call still gives a usable store, and its note tells that
    // passwords last for this run only.
    auto store = platform::OpenSecretStore(note);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->KeepsBetweenRuns());
    EXPECT_NE(note.find("this run only"), std::string::npos) << note;

    DesktopGameServices services;
    platform_test::WaitIdle(services);
    // The memory store that takes over does not count as a secret store here.
    EXPECT_FALSE(services.HasSecretStore());

    if (oldBus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(runtime);
}

// A store shared by two services objects, as the desktop's store is shared by two runs.
class SharedStore : public ISecretStore {
public:
    explicit SharedStore(std::shared_ptr<MemorySecretStore> store) : m_Store(std::move(store)) {}
    // Answers true although the passwords are in memory, because they outlive a services object,
    // and one services object represents one run in these tests.
    bool KeepsBetweenRuns() const override { return true; }
    std::optional<std::string> Lookup(const std::string& s, const std::string& u) override { return m_Store->Lookup(s, u); }
    bool Store(const std::string& s, const std::string& u, const std::string& p, std::string& e) override {
        return m_Store->Store(s, u, p, e);
    }
    void Forget(const std::string& s, const std::string& u) override { m_Store->Forget(s, u); }

private:
    std::shared_ptr<MemorySecretStore> m_Store;
};

DesktopGameServices::Options With(std::shared_ptr<MemorySecretStore> shared) {
    DesktopGameServices::Options options;
    // The lambda holds shared by value, so the memory store lives as long as the options do. Each
    // opening makes a new SharedStore around the same passwords.
    options.openSecretStore = [shared](std::string& note) {
        note = "a test store";
        return std::make_unique<SharedStore>(shared);
    };
    return options;
}

CloudAccount Dav(const std::string& url, const std::string& user) {
    CloudAccount account;
    account.kind = CloudAccount::Kind::WebDav;
    account.serverUrl = url;
    account.user = user;
    return account;
}

TEST(SecretStoreTest, APasswordGivenOnceIsThereInTheNextRunForThatAccountOnly) {
    auto shared = std::make_shared<MemorySecretStore>();
    {
        DesktopGameServices first(With(shared));
        first.UseAccount(Dav("https://dav.example/slots/", "alice"));
        EXPECT_FALSE(first.HasPassword());
        first.SetPassword("correct horse");
        // The password counts at once; WaitIdle then lets pending work finish, so the store can be
        // checked after the services object is gone.
        EXPECT_TRUE(first.HasPassword());
        platform_test::WaitIdle(first);
        EXPECT_TRUE(first.HasSecretStore());
    }
    EXPECT_EQ(shared->Lookup("https://dav.example/slots/", "alice").value_or(""), "correct horse");

    DesktopGameServices next(With(shared));
    // Bob uses the same server, so finding a password here would mean that the user was left out
    // of the lookup.
    next.UseAccount(Dav("https://dav.example/slots/", "bob"));
    platform_test::WaitIdle(next);
    EXPECT_FALSE(next.HasPassword());
    next.UseAccount(Dav("https://dav.example/slots/", "alice"));
    platform_test::WaitIdle(next);
    EXPECT_TRUE(next.HasPassword());

    // A password the player types wins over the one being looked up, and clearing it forgets it.
    next.UseAccount(Dav("https://dav.example/slots/", "alice"));
    // No WaitIdle comes between UseAccount and this call, so the lookup of the stored password may
    // still be under way; its result must not bring the cleared password back.
    next.SetPassword("");
    platform_test::WaitIdle(next);
    EXPECT_FALSE(next.HasPassword());
    EXPECT_FALSE(shared->Lookup("https://dav.example/slots/", "alice"));
}

TEST(SecretStoreTest, APasswordForAFolderGoesNowhere) {
    auto shared = std::make_shared<MemorySecretStore>();
    DesktopGameServices services(With(shared));
    CloudAccount folder;
    folder.folder = fs::temp_directory_path();
    services.UseAccount(folder);
    services.SetPassword("not needed");
    platform_test::WaitIdle(services);
    // The store is asked directly, and after WaitIdle, so a write that arrived late would be
    // noticed too.
    EXPECT_FALSE(shared->Lookup("", ""));
}

}  // namespace
