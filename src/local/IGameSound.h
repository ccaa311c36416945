#pragma once
// The sound as the screens and the land reach it: effects by clip name and the music track.
// AppSound is the game's one implementation; screen tests record what was played instead.
#include <string>

class IGameSound {
public:
    virtual ~IGameSound() = default;
    virtual void PlayOneShot(const std::string& clipName, float volume = 1.0f) = 0;  // once, if effects are on
    virtual void PlayBGM(const std::string& clipName) = 0;        // switches the looping track (kept when it already plays)
    virtual std::string playingBGM() const = 0;                   // the current track's clip name, "" for none
    virtual void EnableBgm(bool enable) = 0;
    virtual void EnableSfx(bool enable) = 0;
};
