// The desktop's secret store for real: a session bus of the test's own with GNOME Keyring on it,
// reached through libsecret as a player's desktop would be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/games/DesktopGameServices.h"
#include "platform/games/SecretStore.h"
#include "platform/support/GameServicesHelpers.h"

// The bus and keyring daemons get their whole setup from this process's environment: SetUp points
// the home, runtime and data directories and the bus address into a scratch folder, and Spawn
// hands that environment on. The store opened in this process then reaches the same private bus,
// not the desktop's own. The order matters: variables first, then the bus, then the keyring that
// registers on it, then the store. TearDown takes it down in reverse.
extern char** environ;

namespace fs = std::filesystem;
using platform::CloudAccount;
using platform::DesktopGameServices;
using platform::DesktopSecretStore;

namespace {

constexpr const char* kPassword = "k33p-me-s3cret";

// Returns the child's pid, or -1 when it can't be started. args[0] has to be a full path, since
// posix_spawn doesn't search PATH. A negative stdinFd leaves the child with this process's
// standard input.
pid_t Spawn(const std::vector<std::string>& args, int stdinFd, const fs::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, STDIN_FILENO);
    // Both streams open the same log separately, so O_APPEND is what keeps one from overwriting
    // the other.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void Stop(pid_t& pid) {
    // Without this check, kill(-1) would signal every process the user may signal. It also makes a
    // second Stop, or one after a failed Spawn, do nothing.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

class DesktopSecretStoreTest : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("keyring-" + std::to_string(::getpid()));
    pid_t bus = -1, keyring = -1;

    void SetUp() override {
        for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/gnome-keyring-daemon"})
            if (!fs::exists(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "run");
        // The runtime directory must belong to its user alone, mode 0700.
        fs::permissions(root / "run", fs::perms::owner_all);
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "home" / "data").c_str(), 1);
        const std::string address = "unix:path=" + (root / "run" / "bus").string();
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

        bus = Spawn({"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + address}, -1, root / "bus.log");
        ASSERT_GT(bus, 0);
        // The socket's file is the sign that the bus is up; the wait is 500 times 10 ms, about 5
        // seconds at most.
        for (int i = 0; i < 500 && !fs::exists(root / "run" / "bus"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(root / "run" / "bus")) << "the session bus did not start";

        // The login keyring is made, and unlocked, with the password given on standard input.
        int input[2];
        // Without O_CLOEXEC the daemon would inherit the write end too and never reach end of
        // input. The dup2 in Spawn clears the flag on the copy, so its standard input stays open.
        ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);   // the daemon must see the end of its input
        keyring = Spawn({"/usr/bin/gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, input[0],
                        root / "keyring.log");
        ::close(input[0]);
        ASSERT_EQ(::write(input[1], "login", 5), 5);
        ::close(input[1]);
        ASSERT_GT(keyring, 0);
        // Asking the bus before the keyring holds its name would start a second, locked keyring
        // through the bus's activation: wait for the login keyring's file first.
        const fs::path login = root / "home" / "data" / "keyrings" / "login.keyring";
        for (int i = 0; i < 400 && !fs::exists(login); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::string reason;
        // The file can exist before the service answers on the bus, so opening is tried up to 200
        // times, 25 ms apart. Success returns at once; only running out of tries reaches the skip
        // below.
        for (int i = 0; i < 200; ++i) {
            if (DesktopSecretStore::Open(reason)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        GTEST_SKIP() << "GNOME Keyring did not come up on the test's session bus: " << reason;
    }
    // Runs after a skipped or failed SetUp as well, where either pid may still be -1. Both daemons
    // are waited for before their folder is removed.
    void TearDown() override {
        Stop(keyring);
        Stop(bus);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }
};

TEST_F(DesktopSecretStoreTest, APasswordKeptInTheKeyringIsFoundByTheNextRunAndIsInNoFileInTheClear) {
    std::string reason;
    auto store = DesktopSecretStore::Open(reason);
    ASSERT_NE(store, nullptr) << reason;
    EXPECT_TRUE(store->KeepsBetweenRuns());
    std::string error;
    ASSERT_TRUE(store->Store("https://dav.example/slots/", "alice", kPassword, error)) << error;
    ASSERT_TRUE(store->Store("https://dav.example/slots/", "bob", "another one", error)) << error;
    // value_or turns a missing entry into an ordinary mismatch, so the test goes on instead of
    // throwing.
    EXPECT_EQ(store->Lookup("https://dav.example/slots/", "alice").value_or(""), kPassword);
    EXPECT_EQ(store->Lookup("https://dav.example/slots/", "bob").value_or(""), "another one");
    EXPECT_FALSE(store->Lookup("https://other.example/slots/", "alice"));

    {
        // The game services of a later run find it once the account is chosen.
        DesktopGameServices services;
        CloudAccount account;
        account.kind = CloudAccount::Kind::WebDav;
        account.serverUrl = "https://dav.example/slots/";
        account.user = "alice";
        services.UseAccount(account);
        platform_test::WaitIdle(services);
        EXPECT_TRUE(services.HasSecretStore());
        EXPECT_TRUE(services.HasPassword());
        // A new password replaces it in the keyring.
        services.SetPassword("changed");
        platform_test::WaitIdle(services);
    }
    // This store was opened before the change and shares no object with the services, so the new
    // password must have come through the keyring.
    EXPECT_EQ(store->Lookup("https://dav.example/slots/", "alice").value_or(""), "changed");

    // The keyring's files hold no password in the clear.
    for (const auto& entry : fs::recursive_directory_iterator(root / "home")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find("changed"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("another one"), std::string::npos) << entry.path();
    }
    store->Forget("https://dav.example/slots/", "alice");
    // Forgetting is per user: bob's entry on the same server has to survive.
    EXPECT_FALSE(store->Lookup("https://dav.example/slots/", "alice"));
    EXPECT_EQ(store->Lookup("https://dav.example/slots/", "bob").value_or(""), "another one");
}

}  // namespace
