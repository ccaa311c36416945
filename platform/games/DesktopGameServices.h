#pragma once
// The desktop's game services: the saved-game slots in a folder or on a WebDAV server (the
// CloudAccount), the password in the secret store. Every operation runs on one worker thread of
// its own, in the order it was asked; its result is delivered from Poll() on the main thread.
//
// The desktop has no achievement or leaderboard service: signed in, those calls write a log line
// and nothing else; signed out they do nothing.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/games/IGameServices.h"

namespace platform {

class ISecretStore;
class ISlotStore;

class DesktopGameServices : public IGameServices {
public:
    struct Options {
        // Opens the password store (on the worker thread); the default is the desktop's secret
        // store where a secret service runs, else one in memory. `note` says which, for the log.
        std::function<std::unique_ptr<ISecretStore>(std::string& note)> openSecretStore;
        double webTimeoutSeconds = 30.0;   // each WebDAV exchange
    };

    DesktopGameServices();
    explicit DesktopGameServices(Options options);
    ~DesktopGameServices() override;   // waits for the operation under way (time-outs bound it)
    DesktopGameServices(const DesktopGameServices&) = delete;
    DesktopGameServices& operator=(const DesktopGameServices&) = delete;

    // The folder used until the player picks another one: "Shardlands/Cloud save" in their XDG
    // documents folder (~/Documents by default), made on the first sign-in, so that a sync client
    // can be pointed at it.
    static std::filesystem::path DefaultFolder();
    static CloudAccount DefaultAccount();   // the folder backend on DefaultFolder()

    void UseAccount(const CloudAccount& account) override;
    CloudAccount account() const override { return m_Account; }
    void SetPassword(const std::string& password) override;
    bool HasPassword() const override;
    bool HasSecretStore() const override;

    void SignIn(SignInDone done) override;
    bool IsSignedIn() const override { return m_SignedIn; }
    SignInProblem LastSignInProblem() const override { return m_Problem; }
    std::string UserName() const override { return m_SignedIn ? m_UserName : ""; }
    std::string UserImageUrl() const override { return ""; }

    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void ReportAchievement(const std::string& achievementId, double progress) override;
    void ReportScore(const std::string& leaderboardId, std::int64_t score) override;

    void CommitSlot(const std::string& slot, const std::string& data, const SavedGameMetadata& meta,
                    CommitDone done) override;
    void ReadSlot(const std::string& slot, ReadDone done) override;
    void Poll() override;

    // Nothing queued, under way or waiting for Poll (tests wait for this).
    bool Idle() const;
    // Nothing queued or under way; answers may still wait for Poll.
    bool WorkDone() const;

private:
    using Job = std::function<void()>;
    void Queue(Job job);                 // runs on the worker
    void Deliver(Job result);            // runs at the next Poll, on the main thread
    void WorkerLoop();
    void LookUpPassword();
    std::unique_ptr<ISlotStore> MakeStore(const CloudAccount& account, std::string& error) const;   // worker

    Options m_Options;
    CloudAccount m_Account;
    bool m_SignedIn = false;
    SignInProblem m_Problem = SignInProblem::None;
    std::string m_UserName;

    // Shared with the worker.
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Job> m_Jobs;
    std::deque<Job> m_Results;
    size_t m_Running = 0;
    bool m_Stop = false;
    unsigned m_Generation = 0;           // bumped by UseAccount (the main thread reads it unlocked): answers
                                         // for an older account sign nobody in
    std::string m_Password;              // the current account's, once set or looked up
    bool m_PasswordGiven = false;        // SetPassword was called for the current account
    bool m_HasSecretStore = false;

    std::unique_ptr<ISecretStore> m_Store;   // worker only
    std::thread m_Worker;
};

}  // namespace platform
