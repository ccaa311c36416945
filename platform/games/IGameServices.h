#pragma once
// The platform's game services: sign-in, the player's name and picture, the achievement and
// leaderboard screens, and saved-game slots. A slot holds one text and its metadata; between
// devices the copy with the longest played time is kept, whoever writes last.
//
// Desktop: the slots live in a folder the player chooses (one their own sync client keeps in step)
// or on a WebDAV server they already have; which one, and the account, is the CloudAccount the game
// keeps in its preferences. The password is never part of it: the services keep it in the
// desktop's secret store, or for this run only where none is running.
//
// Every result is delivered by a callback run from Poll(), which the game calls once a frame on
// its main thread; work that needs the network or the disk happens on a worker and is never called
// back from there.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class GameServicesStatus {
    Success,
    NotSignedIn,    // an operation that needs the player signed in, without it
    NotFound,       // the slot does not exist (nothing was ever uploaded)
    AuthFailed,     // the account was refused (wrong password, folder not writable)
    NetworkError,   // the server could not be reached or the transfer broke off
    KeptOther,      // an upload met another device's copy written meanwhile, with a longer game: that one was kept
    Failed,         // anything else (the reason is logged, never the password)
};
const char* ToString(GameServicesStatus status);

// Why the last sign-in failed, where the player can mend it (the cloud folder they chose).
enum class SignInProblem { None, FolderMissing, FolderNotWritable };

struct SavedGameMetadata {
    std::string description;          // the uploader's text (the game writes the local upload time); "" when none
    std::int64_t playedTimeMs = 0;    // the player's total played time at the upload
};

struct CloudAccount {
    enum class Kind { Folder, WebDav };
    Kind kind = Kind::Folder;
    std::filesystem::path folder;     // Folder: where the slot files live
    std::string serverUrl;            // WebDav: the collection's address; https, or http on a loopback address
    std::string user;                 // WebDav: the account name
};

class IGameServices {
public:
    using SignInDone = std::function<void(bool ok)>;
    using CommitDone = std::function<void(GameServicesStatus status)>;
    // `opened` is the status of opening the slot; `data` is empty when reading failed after a
    // successful opening (and always when the opening failed).
    using ReadDone = std::function<void(GameServicesStatus opened, const SavedGameMetadata& meta,
                                        const std::optional<std::string>& data)>;

    virtual ~IGameServices() = default;

    // The account to use from now on; signs out. Unchecked until SignIn.
    virtual void UseAccount(const CloudAccount& account) = 0;
    virtual CloudAccount account() const = 0;
    // The account's password: into the secret store where one runs, else kept in memory for this
    // run. Never logged or written to a file.
    virtual void SetPassword(const std::string& password) = 0;
    virtual bool HasPassword() const = 0;          // one is stored or remembered for this run
    virtual bool HasSecretStore() const = 0;       // a desktop secret store keeps passwords between runs

    virtual void SignIn(SignInDone done) = 0;      // checks the account; done(true) when it can be used
    virtual bool IsSignedIn() const = 0;
    virtual SignInProblem LastSignInProblem() const { return SignInProblem::None; }
    virtual std::string UserName() const = 0;      // "" when not signed in
    virtual std::string UserImageUrl() const = 0;  // "" when there is none

    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ReportAchievement(const std::string& achievementId, double progress) = 0;
    virtual void ReportScore(const std::string& leaderboardId, std::int64_t score) = 0;

    // Writes `data` with `meta` to the slot, replacing what it holds: the player confirmed that.
    // Only when another device wrote the slot between our read and our write (a real conflict) does
    // the longer played time decide; when that keeps the other copy the result is KeptOther. Success
    // means the slot was seen holding our copy afterwards. Two writers racing never lose the longer copy.
    virtual void CommitSlot(const std::string& slot, const std::string& data, const SavedGameMetadata& meta,
                            CommitDone done) = 0;
    // Reads the slot from its source (never a local cache).
    virtual void ReadSlot(const std::string& slot, ReadDone done) = 0;

    // Runs the callbacks of finished work, on the caller's thread. Called once a frame.
    virtual void Poll() = 0;
};

// Tests and headless runs: a slot store in memory that answers as it is told. Each operation is
// answered at the next Poll() (or at once where `immediate` is set).
class FakeGameServices : public IGameServices {
public:
    struct Slot {
        std::string data;
        SavedGameMetadata meta;
    };

    // What the fake answers.
    bool signInSucceeds = true;
    bool networkUp = true;                    // false: sign-in fails, reads and writes give NetworkError
    std::optional<GameServicesStatus> openFails;   // a failure for the next opening of a slot (read or write)
    bool readFails = false;                   // reading fails after a successful opening
    std::optional<Slot> otherDeviceWrites;    // written by another device between the next upload's read and its write
    bool immediate = false;
    std::string userName = "Player";

    // What it holds and what it was asked.
    std::vector<std::pair<std::string, Slot>> slots;   // by name
    std::vector<std::string> calls;                    // "SignIn", "CommitSlot <name>", "ReadSlot <name>", ...
    std::string password;                              // what SetPassword was given (tests only)

    const Slot* FindSlot(const std::string& name) const;
    void PutSlot(const std::string& name, Slot slot);

    void UseAccount(const CloudAccount& account) override;
    CloudAccount account() const override { return account_; }
    void SetPassword(const std::string& pw) override { password = pw; }
    bool HasPassword() const override { return !password.empty(); }
    bool HasSecretStore() const override { return false; }

    void SignIn(SignInDone done) override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string UserName() const override { return signedIn_ ? userName : ""; }
    std::string UserImageUrl() const override { return ""; }

    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void ReportAchievement(const std::string& achievementId, double progress) override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score) override;

    void CommitSlot(const std::string& slot, const std::string& data, const SavedGameMetadata& meta,
                    CommitDone done) override;
    void ReadSlot(const std::string& slot, ReadDone done) override;
    void Poll() override;

    std::size_t pending() const { return pending_.size(); }

private:
    void Later(std::function<void()> step);
    CloudAccount account_;
    bool signedIn_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
