#include "platform/games/DesktopGameServices.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/desktop/UserDirs.h"
#include "platform/games/FolderSlots.h"
#include "platform/games/SecretStore.h"
#include "platform/games/SlotStore.h"
#include "platform/games/WebDavSlots.h"

namespace platform {

using engine::Log;

namespace {
// Runs a store's step; what it throws becomes its error text (the step's status stays a failure).
template <class Step>
void Guarded(std::string& error, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        error = std::string("the work stopped: ") + e.what();
    } catch (...) {
        error = "the work stopped";
    }
}
}  // namespace

DesktopGameServices::DesktopGameServices() : DesktopGameServices(Options{}) {}

DesktopGameServices::DesktopGameServices(Options options) : m_Options(std::move(options)), m_Account(DefaultAccount()) {
    // The default must be in place before the thread starts, because the first job calls
    // openSecretStore and nothing locks m_Options.
    if (!m_Options.openSecretStore) m_Options.openSecretStore = [](std::string& note) { return OpenSecretStore(note); };
    m_Worker = std::thread([this] { WorkerLoop(); });
    // Finding the secret store may wait on the session bus: the worker does it first of all.
    Queue([this] {
        std::string note;
        std::unique_ptr<ISecretStore> store = m_Options.openSecretStore(note);
        // m_Store is never null once this job has run, so later jobs use it without a check; they
        // cannot run earlier, as this one is first in the queue.
        if (!store) store = std::make_unique<MemorySecretStore>();
        {
            std::lock_guard lock(m_Mutex);
            m_HasSecretStore = store->KeepsBetweenRuns();
        }
        // No lock is needed here: only jobs touch m_Store, and they run one after another on the
        // same thread.
        m_Store = std::move(store);
        Deliver([note] { Log::Info("cloud save: " + note); });
    });
}

DesktopGameServices::~DesktopGameServices() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
        // Jobs not yet started are dropped and their callbacks never run. The one under way still
        // finishes, because the join below waits for it, and its result stays undelivered.
        m_Jobs.clear();
    }
    m_Wake.notify_all();
    if (m_Worker.joinable()) m_Worker.join();
}

std::filesystem::path DesktopGameServices::DefaultFolder() {
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents") / "Shardlands" / "Cloud save";
}

CloudAccount DesktopGameServices::DefaultAccount() {
    CloudAccount account;
    account.kind = CloudAccount::Kind::Folder;
    account.folder = DefaultFolder();
    return account;
}

void DesktopGameServices::Queue(Job job) {
    {
        std::lock_guard lock(m_Mutex);
        m_Jobs.push_back(std::move(job));
    }
    m_Wake.notify_one();
}

void DesktopGameServices::Deliver(Job result) {
    std::lock_guard lock(m_Mutex);
    m_Results.push_back(std::move(result));
}

void DesktopGameServices::WorkerLoop() {
    std::unique_lock lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stop || !m_Jobs.empty(); });
        if (m_Stop) return;
        Job job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        ++m_Running;
        lock.unlock();
        // Nothing a slot store throws leaves the worker: logged, and the job's caller is not told
        // (its callback is never called, as for a request the player abandoned).
        try {
            job();
        } catch (const std::exception& e) {
            Deliver([what = std::string(e.what())] { Log::Error("cloud save: the work stopped: " + what); });
        } catch (...) {
            Deliver([] { Log::Error("cloud save: the work stopped"); });
        }
        lock.lock();
        --m_Running;
    }
}

void DesktopGameServices::Poll() {
    std::deque<Job> ready;
    {
        std::lock_guard lock(m_Mutex);
        // Taking the whole queue at once lets the callbacks run without the lock, so they may call
        // SignIn, CommitSlot and the like, which lock it again.
        ready.swap(m_Results);
    }
    // A callback may ask for more; that work is answered at a later Poll.
    for (auto& result : ready) result();
}

bool DesktopGameServices::Idle() const {
    std::lock_guard lock(m_Mutex);
    // Results that Poll has already swapped out no longer count, so this can be true while their
    // callbacks are still running.
    return m_Jobs.empty() && m_Running == 0 && m_Results.empty();
}

bool DesktopGameServices::WorkDone() const {
    std::lock_guard lock(m_Mutex);
    return m_Jobs.empty() && m_Running == 0;
}

void DesktopGameServices::UseAccount(const CloudAccount& account) {
    m_Account = account;
    m_SignedIn = false;
    m_UserName.clear();
    {
        std::lock_guard lock(m_Mutex);
        // Must come before LookUpPassword, which captures the new number. Answers still on their
        // way carry the old one and are recognised by it.
        ++m_Generation;
        m_Password.clear();
        m_PasswordGiven = false;
    }
    if (account.kind == CloudAccount::Kind::WebDav) LookUpPassword();
}

void DesktopGameServices::LookUpPassword() {
    // The account is captured by value because the main thread may replace m_Account before the
    // job runs. The generation can be read unlocked here, since only the main thread changes it.
    Queue([this, server = m_Account.serverUrl, user = m_Account.user, generation = m_Generation] {
        std::optional<std::string> found = m_Store->Lookup(server, user);
        // Kept at once, so a sign-in queued behind this uses it; unless the account changed or the
        // player typed a password meanwhile.
        std::lock_guard lock(m_Mutex);
        if (found && generation == m_Generation && !m_PasswordGiven) m_Password = *found;
    });
}

void DesktopGameServices::SetPassword(const std::string& password) {
    {
        std::lock_guard lock(m_Mutex);
        m_Password = password;
        // Set for an empty password too, so that a lookup still queued cannot bring back the one
        // the player has just cleared.
        m_PasswordGiven = true;
    }
    if (m_Account.kind != CloudAccount::Kind::WebDav) return;   // a folder needs none
    Queue([this, server = m_Account.serverUrl, user = m_Account.user, password] {
        // An empty password means forget the stored one. This job runs behind any earlier lookup
        // or store for the account, so the last call decides what the secret store holds.
        if (password.empty()) {
            m_Store->Forget(server, user);
            return;
        }
        std::string error;
        if (!m_Store->Store(server, user, password, error))
            Deliver([error] { Log::Warning("cloud save: " + error + "; the password is kept for this run only"); });
    });
}

bool DesktopGameServices::HasPassword() const {
    std::lock_guard lock(m_Mutex);
    return !m_Password.empty();
}

bool DesktopGameServices::HasSecretStore() const {
    std::lock_guard lock(m_Mutex);
    return m_HasSecretStore;
}

// Builds a store for one operation. Null comes back, with the reason in `error`, only for a kind
// that neither case handles; the callers then report a failure instead of using it.
std::unique_ptr<ISlotStore> DesktopGameServices::MakeStore(const CloudAccount& account, std::string& error) const {
    switch (account.kind) {
        case CloudAccount::Kind::Folder: {
            // The default folder is ours to make; one the player chose must be there already.
            const bool isDefault = account.folder.empty() || account.folder == DefaultFolder();
            // An empty folder stands for the default one. The flag is also true when the default
            // path was given explicitly, so that folder may be created as well.
            return std::make_unique<FolderSlots>(account.folder.empty() ? DefaultFolder() : account.folder, isDefault);
        }
        case CloudAccount::Kind::WebDav: {
            WebDavSlots::Settings settings;
            settings.url = account.serverUrl;
            settings.user = account.user;
            settings.timeoutSeconds = m_Options.webTimeoutSeconds;
            {
                std::lock_guard lock(m_Mutex);
                // Read when the job runs, not when it was queued, and under the lock because
                // SetPassword may be writing it on the main thread.
                settings.password = m_Password;
            }
            return std::make_unique<WebDavSlots>(std::move(settings));
        }
    }
    error = "unknown kind of cloud account";
    return nullptr;
}

void DesktopGameServices::SignIn(SignInDone done) {
    Queue([this, account = m_Account, generation = m_Generation, done = std::move(done)]() mutable {
        std::string error, user;
        GameServicesStatus status = GameServicesStatus::Failed;
        SignInProblem problem = SignInProblem::None;
        Guarded(error, [&] {
            if (auto store = MakeStore(account, error)) {
                status = store->SignIn(user, error);
                problem = store->Problem();
            }
        });
        Deliver([this, generation, status, problem, user, error, done = std::move(done)] {
            const bool current = generation == m_Generation;   // the player may have changed the account meanwhile
            const bool ok = status == GameServicesStatus::Success && current;
            if (current) {
                m_SignedIn = ok;
                m_UserName = ok ? user : "";
                m_Problem = ok ? SignInProblem::None : problem;
            }
            if (ok) Log::Info("cloud save: signed in as " + user);
            else if (!current) Log::Info("cloud save: a sign-in for the previous account was dropped");
            else Log::Warning(std::string("cloud save: sign-in failed (") + ToString(status) + "): " + error);
            if (done) done(ok);
        });
    });
}

void DesktopGameServices::ShowAchievements() {
    if (m_SignedIn) Log::Info("game services: this desktop has no achievements screen");
}

void DesktopGameServices::ShowLeaderboards() {
    if (m_SignedIn) Log::Info("game services: this desktop has no leaderboards screen");
}

void DesktopGameServices::ReportAchievement(const std::string& achievementId, double progress) {
    if (m_SignedIn)
        Log::Info("game services: achievement " + achievementId + " at " + std::to_string(progress) +
                  " (this desktop keeps no achievements)");
}

void DesktopGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score) {
    if (m_SignedIn)
        Log::Info("game services: score " + std::to_string(score) + " on " + leaderboardId +
                  " (this desktop keeps no leaderboards)");
}

void DesktopGameServices::CommitSlot(const std::string& slot, const std::string& data, const SavedGameMetadata& meta,
                                     CommitDone done) {
    if (!m_SignedIn) {
        Deliver([done = std::move(done)] {
            if (done) done(GameServicesStatus::NotSignedIn);
        });
        return;
    }
    Queue([this, account = m_Account, slot, data, meta, done = std::move(done)]() mutable {
        std::string error;
        SlotAnswer answer;
        Guarded(answer.error, [&] {
            if (auto store = MakeStore(account, error)) answer = store->Commit(slot, data, meta);
            else answer.error = error;
        });
        Deliver([slot, answer = std::move(answer), done = std::move(done)] {
            // Only an upload that ended with our copy in the slot is a success.
            const GameServicesStatus status =
                answer.status == GameServicesStatus::Success && !answer.wroteOurs ? GameServicesStatus::Failed : answer.status;
            if (status == GameServicesStatus::KeptOther)
                Log::Info("cloud save: another device wrote " + slot + " meanwhile with a longer game (" +
                          std::to_string(answer.meta.playedTimeMs) + " ms played); it is kept");
            else if (status != GameServicesStatus::Success)
                Log::Warning(std::string("cloud save: the upload of ") + slot + " failed (" + ToString(status) + "): " + answer.error);
            else Log::Info("cloud save: " + slot + " uploaded");
            if (done) done(status);
        });
    });
}

void DesktopGameServices::ReadSlot(const std::string& slot, ReadDone done) {
    if (!m_SignedIn) {
        Deliver([done = std::move(done)] {
            if (done) done(GameServicesStatus::NotSignedIn, SavedGameMetadata{}, std::nullopt);
        });
        return;
    }
    Queue([this, account = m_Account, slot, done = std::move(done)]() mutable {
        std::string error;
        SlotAnswer answer;
        Guarded(answer.error, [&] {
            if (auto store = MakeStore(account, error)) answer = store->Read(slot);
            else answer.error = error;
        });
        Deliver([slot, answer = std::move(answer), done = std::move(done)] {
            if (answer.status != GameServicesStatus::Success && answer.status != GameServicesStatus::NotFound)
                Log::Warning(std::string("cloud save: reading ") + slot + " failed (" + ToString(answer.status) +
                             "): " + answer.error);
            if (!done) return;
            if (answer.status != GameServicesStatus::Success) done(answer.status, SavedGameMetadata{}, std::nullopt);
            else done(answer.status, answer.meta, answer.data);
        });
    });
}

}  // namespace platform
