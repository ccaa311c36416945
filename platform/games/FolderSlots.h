#pragma once
// Slots as files in a folder the player chooses, typically one that their own sync client keeps in
// step between computers. Each slot is the file "<folder>/<slot>" (format in SlotStore.h), written
// whole through a temporary file in the same folder, flushed and renamed over the old one, so a
// crash or a killed game leaves the old copy or the new one, never a torn file.
//
// Writers on this computer take turns through a lock on the folder while they read and write
// (waiting a few seconds at most). An upload replaces what the slot holds; only when the file
// changed between our read and our rename (a sync client brought another computer's copy) does the
// longer game decide. Only regular files of at most 64 MB are read: a slot that is a FIFO, a
// device or a link to one fails at once.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/games/SlotStore.h"

namespace platform {

class FolderSlots : public ISlotStore {
public:
    // `createIfMissing`: the default folder is made on sign-in; a folder the player chose must
    // exist already (a missing one is a mistyped path or a sync folder that is not mounted).
    explicit FolderSlots(std::filesystem::path folder, bool createIfMissing = false)
        : m_Folder(std::move(folder)), m_Create(createIfMissing) {}

    // Success when the folder exists and a file can be created in it, else AuthFailed.
    GameServicesStatus SignIn(std::string& userName, std::string& error) override;
    SignInProblem Problem() const override { return m_Problem; }
    SlotAnswer Read(const std::string& slot) override;
    SlotAnswer Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) override;

    static constexpr size_t kMaxSlotBytes = 64u << 20;

    // Runs in a commit between writing our copy and putting it in place: where a sync client may
    // bring another computer's copy. Tests write one there.
    void SetBeforeReplace(std::function<void()> hook) { m_BeforeReplace = std::move(hook); }

private:
    std::filesystem::path m_Folder;
    bool m_Create;
    size_t m_MaxSlotBytes = kMaxSlotBytes;
    std::chrono::milliseconds m_LockPatience{5000};
    std::function<void()> m_BeforeReplace;
    SignInProblem m_Problem = SignInProblem::None;
};

}  // namespace platform
