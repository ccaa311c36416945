#include "src/services/AppStore.h"

#include "engine/app/Application.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

std::string AppStore::StorePageAddress() { return std::string("https://play.google.com/store/apps/details?id=") + ApplicationIdentifier; }

void AppStore::OpenStorePage() {
    const std::string address = StorePageAddress();
    s_Opened.push_back(address);
    if (engine::Application::HasCurrent() && engine::Application::Current().headless()) {
        engine::Log::Info("store page (not opened headless): " + address);
        return;
    }
    if (!engine::Backend::Get().OpenUrl(address)) engine::Log::Warning("could not open the store page " + address);
}
