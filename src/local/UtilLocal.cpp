/*
 * Passes keys on to LocalManager; the overload with arguments formats what the plain one returns.
 */
#include "src/local/UtilLocal.h"

#include "engine/core/Log.h"
#include "src/local/LocalManager.h"

std::string UtilLocal::Get(int id) { return LocalManager::Instance()->GetText(id); }

std::string UtilLocal::Get(int id, const std::vector<FormatArg>& args) {
    const std::string text = Get(id);
    // The lookup stays outside the try, so only a formatting exception becomes an empty string.
    try {
        return CompositeFormat::Format(text, args);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UtilLocal.Get ") + std::to_string(id) + ": " + e.what());
        return "";
    }
}
