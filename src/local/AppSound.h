#pragma once
// The game's one door to sound: effects by clip name and the music track, through the sound
// manager, which it makes on the first sound (an object of the survivors, "SoundManager") and
// keeps. It keeps the effect names played since start (the flow tests read them) and holds no
// audio of its own. Screens reach it through their GameContext; scene components that are not
// screens (the land, its inhabitants) use Shared().
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/local/IGameSound.h"

namespace engine {
class AudioClip;
}
class SoundManager;

class AppSound final : public IGameSound {
public:
    static AppSound& Shared();                          // the game's one instance

    void PlayOneShot(const std::string& clipName, float volume = 1.0f) override;
    void PlayBGM(const std::string& clipName) override;
    std::string playingBGM() const override;
    void EnableBgm(bool enable) override;
    void EnableSfx(bool enable) override;
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);   // a clip a layout names by path (a button's click)

    SoundManager& Manager();                            // the sound manager, made now if there is none (or it was destroyed)
    SoundManager* manager() const { return m_Manager.get(); }   // null until a sound made it

    static constexpr size_t kPlayedKept = 256;          // the effects `state` shows: the latest only
    static const std::vector<std::string>& played() { return s_Played; }
    static void ClearPlayed() { s_Played.clear(); }

private:
    static inline std::vector<std::string> s_Played;
    engine::Ref<SoundManager> m_Manager;
};
