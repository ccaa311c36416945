/*
 * Maps each switch to one integer preference through two shared helpers, so all three follow the
 * same rule.
 */
#include "src/user/Config.h"

#include "engine/core/Prefs.h"

namespace {
// Only exactly 1 passes: a stored 2 reads as off.
bool ReadSwitch(std::string_view key) { return engine::Prefs::GetInt(key, 1) == 1; }
void WriteSwitch(std::string_view key, bool on) { engine::Prefs::SetInt(key, on ? 1 : 0); }
}  // namespace

bool Config::isSound() const { return ReadSwitch(SoundKey); }
bool Config::isBgm() const { return ReadSwitch(BgmKey); }
bool Config::isVibration() const { return ReadSwitch(VibrationKey); }
void Config::SetIsSound(bool on) { WriteSwitch(SoundKey, on); }
void Config::SetIsBgm(bool on) { WriteSwitch(BgmKey, on); }
void Config::SetIsVibration(bool on) { WriteSwitch(VibrationKey, on); }
