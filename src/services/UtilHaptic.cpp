/*
 * Both moments go through one helper, which asks a fresh Config for the vibration switch before
 * each pulse.
 */
#include "src/services/UtilHaptic.h"

#include "platform/Platform.h"
#include "platform/haptics/IVibration.h"
#include "src/user/Config.h"

namespace {
void Pulse(int ms, int amplitude) {
    if (!Config{}.isVibration()) return;
    platform::Platform::Vibration().Vibrate(ms, amplitude);
}
}  // namespace

void UtilHaptic::OpenStage() { Pulse(10, 25); }
void UtilHaptic::SuccessStage() { Pulse(15, 40); }
