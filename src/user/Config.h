#pragma once
// The sound, music and vibration switches, kept in the key-value preferences (not in the save
// text): an integer 1 is on, anything else off, and a key never written reads as on. Setting
// writes through to storage at once. Holds no state of its own.
#include <string_view>

class Config {
public:
    static constexpr std::string_view SoundKey = "config_sound_key";
    static constexpr std::string_view BgmKey = "config_bgm_key";
    static constexpr std::string_view VibrationKey = "config_vibration_key";

    bool isSound() const;                // sound effects
    bool isBgm() const;                  // music
    bool isVibration() const;
    void SetIsSound(bool on);
    void SetIsBgm(bool on);
    void SetIsVibration(bool on);
};
