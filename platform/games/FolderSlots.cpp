#include "platform/games/FolderSlots.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>
#include <system_error>
#include <vector>

#include "engine/core/Paths.h"

namespace platform {
namespace {

std::string LoginName() {
    // The password database comes first; USER is only an environment variable and may be unset, as
    // in a service or container. The result is never empty through the USER path.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

// Holds the folder's lock while it lives; ok() is false when the folder cannot be opened or another
// program held the lock for longer than a write could take (a hung mount, a stuck game).
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds patience) {
        m_Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_Fd < 0) {
            m_Error = "cannot open the cloud folder " + folder.string() + ": " + std::strerror(errno);
            return;
        }
        const auto until = std::chrono::steady_clock::now() + patience;
        while (::flock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
                m_Error = "the cloud folder " + folder.string() + " stayed locked by another program";
                ::close(m_Fd);
                m_Fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~FolderLock() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool ok() const { return m_Fd >= 0; }
    const std::string& error() const { return m_Error; }

private:
    int m_Fd = -1;
    std::string m_Error;
};

// Temporary files of the slot's writes that a killed game left behind ("<slot>.tmp-XXXXXX"). Only
// called under the folder's lock, when no write of this computer is under way.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& slot) {
    std::error_code ec;
    // Names are collected first and removed afterwards, because whether an iterator notices files
    // deleted during the walk is unspecified.
    std::vector<std::filesystem::path> leftovers;
    const std::string prefix = slot + ".tmp-";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For slot "save1" the prefix "save1.tmp-" has 10 characters, so only regular files with
        // names of exactly 16 match; the slot file itself never does.
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && entry.is_regular_file(ec))
            leftovers.push_back(entry.path());
    }
    for (const auto& file : leftovers) std::filesystem::remove(file, ec);
}

enum class FileRead { Ok, Missing, Failed };

// The slot's file, when it is a regular file of at most `maxBytes` (a FIFO, a device or a link to
// one is never waited on or read).
FileRead ReadSlotFile(const std::filesystem::path& file, size_t maxBytes, std::string& bytes, std::string& error,
                      engine::FileIdentity* identity = nullptr) {
    switch (engine::ReadRegularFile(file, maxBytes, bytes, error, identity)) {
        case engine::FileReadResult::Ok: return FileRead::Ok;
        case engine::FileReadResult::Missing: return FileRead::Missing;
        default: return FileRead::Failed;
    }
}

}  // namespace

GameServicesStatus FolderSlots::SignIn(std::string& userName, std::string& error) {
    std::error_code ec;
    if (m_Folder.empty()) {
        error = "no cloud folder is set";
        return GameServicesStatus::AuthFailed;
    }
    if (m_Create && !std::filesystem::is_directory(m_Folder, ec)) std::filesystem::create_directories(m_Folder, ec);
    if (!std::filesystem::is_directory(m_Folder, ec)) {
        m_Problem = SignInProblem::FolderMissing;
        error = "the cloud folder " + m_Folder.string() + " does not exist or is not a folder";
        return GameServicesStatus::AuthFailed;
    }
    // Permission bits say little (root may write anywhere, a read-only mount refuses everyone):
    // create a file and remove it again.
    std::string probe = (m_Folder / ".shardlands-probe-XXXXXX").string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        m_Problem = SignInProblem::FolderNotWritable;
        error = "cannot write in the cloud folder " + m_Folder.string() + ": " + std::strerror(errno);
        return GameServicesStatus::AuthFailed;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    userName = LoginName();
    return GameServicesStatus::Success;
}

SlotAnswer FolderSlots::Read(const std::string& slot) {
    SlotAnswer answer;
    if (!IsValidSlotName(slot)) {
        answer.error = "\"" + slot + "\" is not a slot name";
        return answer;
    }
    std::string bytes;
    switch (ReadSlotFile(m_Folder / slot, m_MaxSlotBytes, bytes, answer.error)) {
        case FileRead::Missing:
            answer.status = GameServicesStatus::NotFound;
            return answer;
        case FileRead::Failed:
            answer.status = GameServicesStatus::Failed;
            return answer;
        case FileRead::Ok: break;
    }
    SlotContents contents = DecodeSlotFile(bytes);
    answer.status = GameServicesStatus::Success;
    answer.meta = std::move(contents.meta);
    answer.data = std::move(contents.data);
    return answer;
}

SlotAnswer FolderSlots::Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) {
    SlotAnswer answer;
    if (!IsValidSlotName(slot)) {
        answer.error = "\"" + slot + "\" is not a slot name";
        return answer;
    }
    FolderLock lock(m_Folder, m_LockPatience);
    if (!lock.ok()) {
        answer.status = GameServicesStatus::Failed;
        answer.error = lock.error();
        return answer;
    }
    RemoveLeftovers(m_Folder, slot);
    const std::filesystem::path file = m_Folder / slot;
    // What the slot is now; the player confirmed replacing it, so its contents do not matter (a
    // damaged or huge file is replaced too). A sync client (or another computer's game on a shared
    // folder) may change it before our rename: then it is a real conflict, and the longer game is kept.
    engine::FileIdentity read;
    const bool existed = engine::IdentityOf(file, read);
    bool keptOther = false;
    const auto changedMeanwhile = [&](std::string& why) {
        if (m_BeforeReplace) m_BeforeReplace();
        engine::FileIdentity now;
        const bool exists = engine::IdentityOf(file, now);
        if (exists == existed && (!exists || now == read)) return true;
        std::string other, error;
        if (ReadSlotFile(file, m_MaxSlotBytes, other, error) != FileRead::Ok) return true;
        SlotContents held = DecodeSlotFile(other);
        if (held.meta.playedTimeMs <= meta.playedTimeMs) return true;
        answer.meta = std::move(held.meta);
        keptOther = true;
        why = "another computer wrote a longer game meanwhile";
        return false;
    };
    answer.attempts = 1;
    std::string why;
    if (!engine::WriteFileAtomic(file, EncodeSlotFile(data, meta), &why, changedMeanwhile)) {
        if (keptOther) {
            answer.status = GameServicesStatus::KeptOther;
            return answer;
        }
        answer.status = GameServicesStatus::Failed;
        answer.error = why;
        return answer;
    }
    answer.status = GameServicesStatus::Success;
    answer.meta = meta;
    answer.wroteOurs = true;
    return answer;
}

}  // namespace platform
