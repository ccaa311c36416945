#pragma once
// A door between two copies of the game on one data folder. The copy that holds the folder opens
// it: a Unix socket in the folder (".door"), which only the same user may use. A second copy that
// starts on the same folder knocks with one line ("raise") and reads one line back ("raised" once
// the first copy has brought its window to the front), so the player lands in the game already
// running instead of meeting an error. The first copy answers between frames, without waiting for
// anyone; a copy without a window, a door left by a crashed copy or a folder path too long for a
// socket give no answer, and the second copy then explains the problem as before.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class InstanceDoor {
public:
    InstanceDoor() = default;
    InstanceDoor(const InstanceDoor&) = delete;
    InstanceDoor& operator=(const InstanceDoor&) = delete;
    ~InstanceDoor() { Close(); }

    static std::filesystem::path PathIn(const std::filesystem::path& folder) { return folder / ".door"; }

    // The copy holding the folder's lock: opens the door (a leftover one is replaced).
    bool Open(const std::filesystem::path& folder, std::string& error);
    void Close();
    bool open() const { return m_Fd >= 0; }
    // Answers every knock waiting now with answer(request line); returns how many were answered.
    // Knocks by another user are refused unanswered.
    int Serve(const std::function<std::string(const std::string& request)>& answer);

    // A second copy: sends `request` and returns the answer, or nothing when no one answers within
    // `timeoutMs`.
    static std::optional<std::string> Knock(const std::filesystem::path& folder, const std::string& request, int timeoutMs);

private:
    int m_Fd = -1;
    std::filesystem::path m_Path;
};

}  // namespace engine
