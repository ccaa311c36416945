#pragma once
// Where the desktop game services keep their saved-game slots: a folder, or a WebDAV server. A
// store does its work on the calling thread (the services' worker) and logs nothing: what went
// wrong comes back in `error`, for the main thread to log. No error text ever holds a password.
//
// A slot is one file named after the slot. Its first line holds the metadata, the rest is the
// slot's text exactly as the game gave it:
//
//     #shardlands-slot {"description":"2021-03-03 09:05:00","playedTimeMs":5400000}\n
//     <the text>
//
// Keeping both in one file makes a write replace them together, so the copy and the played time
// that decides conflicts can never disagree. A file that does not start with that line (one
// copied there by hand, or damaged) is read as it stands: its whole contents are the text, with
// no description and no played time.
#include <optional>
#include <string>

#include "platform/games/IGameServices.h"

namespace platform {

struct SlotContents {
    SavedGameMetadata meta;
    std::string data;
};

std::string EncodeSlotFile(const std::string& data, const SavedGameMetadata& meta);
SlotContents DecodeSlotFile(const std::string& bytes);

// Slot names become file names: letters, digits, ".", "_" and "-", not starting with "." and at
// most 200 characters ("com.example.game.userdata").
bool IsValidSlotName(const std::string& slot);

struct SlotAnswer {
    GameServicesStatus status = GameServicesStatus::Failed;
    SavedGameMetadata meta;               // read: the slot's; commit: the copy the slot holds now
    std::optional<std::string> data;      // read only: the text, when it could be read
    bool wroteOurs = false;               // commit: our copy is what the slot holds
    int attempts = 0;                     // commit: writes tried (more than one after lost races)
    std::string error;                    // why it failed, for the log
};

class ISlotStore {
public:
    virtual ~ISlotStore() = default;
    // Checks that the account can be used; `userName` is what the services report as the player's.
    virtual GameServicesStatus SignIn(std::string& userName, std::string& error) = 0;
    // After a failed SignIn: what the player can mend, when it is that.
    virtual SignInProblem Problem() const { return SignInProblem::None; }
    // Reads the slot from its source (never a cache).
    virtual SlotAnswer Read(const std::string& slot) = 0;
    // Reads what the slot holds and writes `data` with `meta` over it. When another writer changed
    // the slot between that read and the write, the longer played time decides: KeptOther when it
    // keeps the other copy. Success only when the slot holds our copy.
    virtual SlotAnswer Commit(const std::string& slot, const std::string& data, const SavedGameMetadata& meta) = 0;
};

}  // namespace platform
