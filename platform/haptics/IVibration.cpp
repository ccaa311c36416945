/*
 * Formats both numbers of a pulse into one info log line, without checking their range.
 */
#include "platform/haptics/IVibration.h"

#include <string>

#include "engine/core/Log.h"

namespace platform {

void DesktopVibration::Vibrate(int milliseconds, int amplitude) {
    engine::Log::Info("vibrate " + std::to_string(milliseconds) + " ms at " + std::to_string(amplitude));
}

}  // namespace platform
