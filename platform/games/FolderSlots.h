#pragma once
// Slots as files in a folder the player chooses, typically one that their own sync client keeps in
// step between computers. Each slot is the file "<folder>/<slot>" (format in SlotStore.h), written
// whole through a temporary file in the same folder, flushed and renamed over the old one, so a
// crash or a killed game leaves the old copy or the new one, never a torn file.
//
// Writers on this computer take turns through a lock on the folder while they read, compare and
// write, so two games writing at once still keep the longer game.
#include <filesystem>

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
    SlotAnswer Read(const std::string& slot) override;
    SlotAnswer Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) override;

private:
    std::filesystem::path m_Folder;
    bool m_Create;
};

}  // namespace platform
