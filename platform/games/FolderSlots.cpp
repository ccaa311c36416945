/*
 * Keeps each slot as one file and decides on every commit whether the new copy may replace the one
 * held. Commit takes the folder lock, clears leftovers, reads and compares, then writes; the lock
 * must span all of it, or another writer could slip in between the comparison and the write. Read
 * takes no lock, because a finished write appears by rename and a reader meets either the old file
 * or the new one. SignIn only tests the folder and finds a name to show; it keeps no state for the
 * other calls.
 */
#include "platform/games/FolderSlots.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// Holds the folder's lock while it lives; ok() is false when the folder cannot be opened.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        // The folder itself is locked, so no lock file appears for a sync client to copy.
        // O_DIRECTORY makes the open fail when the path is not a folder.
        m_Fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_Fd < 0) return;
        // Waits until the other writer is done; a signal can break off that wait, and then it is
        // started again.
        while (::flock(m_Fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        // Closing the descriptor also releases the lock, on every way out of Commit.
        if (m_Fd >= 0) ::close(m_Fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool ok() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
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

// Missing and Failed are kept apart because Commit writes freely over a missing file, but must not
// replace one it could not read: that might be the longer game.
FileRead ReadWhole(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (ec) {
            error = "cannot look at " + file.string() + ": " + ec.message();
            return FileRead::Failed;
        }
        return FileRead::Missing;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return FileRead::Failed;
    }
    bytes.clear();
    // Example: a file of 70000 bytes gives 65536, then a short read of 4464 that sets the fail
    // state; the gcount() test still appends that last piece.
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, static_cast<size_t>(in.gcount()));
    // Reaching the end of the file also stops the loop, but only a real read error sets bad().
    if (in.bad()) {
        error = "cannot read " + file.string();
        return FileRead::Failed;
    }
    return FileRead::Ok;
}

}  // namespace

GameServicesStatus FolderSlots::SignIn(std::string& userName, std::string& error) {
    std::error_code ec;
    if (m_Folder.empty()) {
        error = "no cloud folder is set";
        return GameServicesStatus::AuthFailed;
    }
    // An error here needs no check of its own: the folder is then still missing and the next test
    // reports it.
    if (m_Create && !std::filesystem::is_directory(m_Folder, ec)) std::filesystem::create_directories(m_Folder, ec);
    if (!std::filesystem::is_directory(m_Folder, ec)) {
        error = "the cloud folder " + m_Folder.string() + " does not exist or is not a folder";
        return GameServicesStatus::AuthFailed;
    }
    // Permission bits say little (root may write anywhere, a read-only mount refuses everyone):
    // create a file and remove it again.
    std::string probe = (m_Folder / ".shardlands-probe-XXXXXX").string();
    // mkostemp writes the name it chose over the X's in `probe`, so the unlink below removes that
    // very file.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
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
    // Checked before the name is joined to the folder, since the join would accept separators or
    // an absolute path.
    if (!IsValidSlotName(slot)) {
        answer.error = "\"" + slot + "\" is not a slot name";
        return answer;
    }
    std::string bytes;
    switch (ReadWhole(m_Folder / slot, bytes, answer.error)) {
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
    FolderLock lock(m_Folder);
    if (!lock.ok()) {
        answer.status = GameServicesStatus::AuthFailed;
        answer.error = "cannot open the cloud folder " + m_Folder.string() + ": " + std::strerror(errno);
        return answer;
    }
    RemoveLeftovers(m_Folder, slot);
    const std::filesystem::path file = m_Folder / slot;
    std::string bytes;
    switch (ReadWhole(file, bytes, answer.error)) {
        case FileRead::Failed:
            answer.status = GameServicesStatus::Failed;
            return answer;
        case FileRead::Ok: {
            SlotContents held = DecodeSlotFile(bytes);
            // Held 5000 ms against 4000 ms offered: the file stays, the answer is Success with the
            // held metadata, and wroteOurs is not set. At equal times the new copy is written.
            if (held.meta.playedTimeMs > meta.playedTimeMs) {
                answer.status = GameServicesStatus::Success;
                answer.meta = std::move(held.meta);
                return answer;
            }
            break;
        }
        case FileRead::Missing: break;
    }
    answer.attempts = 1;
    if (!engine::WriteFileAtomic(file, EncodeSlotFile(data, meta), &answer.error)) {
        answer.status = GameServicesStatus::Failed;
        return answer;
    }
    answer.status = GameServicesStatus::Success;
    answer.meta = meta;
    answer.wroteOurs = true;
    return answer;
}

}  // namespace platform
