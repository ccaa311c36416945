/*
 * Chooses between the desktop's services and the scriptable ones from the run's options, then
 * installs the choice and logs it.
 */
#include "src/app/AppServices.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "platform/Platform.h"

namespace AppServices {

// A window alone is not enough: a script file selects the fakes even when the run is not headless.
Set For(const engine::AppOptions& options) {
    return !options.headless && options.scriptFile.empty() ? Set::Desktop : Set::Fakes;
}

void Install(const engine::AppOptions& options) {
    if (For(options) == Set::Desktop) {
        platform::Platform::UseDesktop();
        engine::Log::Info("platform: the desktop's services");
    } else {
        platform::Platform::UseFakes();
        engine::Log::Info("platform: the scriptable services");
    }
}

}  // namespace AppServices
