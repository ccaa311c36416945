// The page's services (Platform::UseDesktop in the browser build): the browser's network state,
// vibration, pages opened in a new tab, the screenshot shared through Web Share where the browser
// has it (else downloaded), notifications kept as on the desktop. The rewarded video is the
// desktop's overlay and analytics are the desktop's lines of JSON, both in the page's storage.
#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/backend/Backend.h"
#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/games/IGameServices.h"
#include "platform/haptics/IVibration.h"
#include "platform/net/INetwork.h"
#include "platform/notify/INotifications.h"
#include "platform/share/IShareSheet.h"
#include "platform/web/WebServices.h"

namespace {

EM_JS(int, PageOnline, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, PageVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
EM_JS(int, PageOpen, (const char* address), {
    return window.open(UTF8ToString(address), "_blank", "noopener,noreferrer") !== null ? 1 : 0;
});
// Hands the picture's bytes to the page (see shell.js: Web Share with a file, else a download).
EM_JS(void, PageShare, (const char* name, const unsigned char* bytes, int size), {
    var data = HEAPU8.slice(bytes, bytes + size);
    if (Module.shardlandsShare) Module.shardlandsShare(UTF8ToString(name), data);
});

// The browser's share sheet with the link, where it has one: 1; 0 when it has none.
EM_JS(int, PageShareLink, (const char* title, const char* link), {
    if (!navigator.share) return 0;
    navigator.share({ title: UTF8ToString(title), url: UTF8ToString(link) }).catch(function () {});
    return 1;
});

}  // namespace

namespace platform {
namespace {

class PageNetwork final : public INetwork {
public:
    NetworkReachability Reachability() const override {
        // A browser does not tell a phone's data network from Wi-Fi reliably: online is "local".
        return PageOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    }
};

class PageVibration final : public IVibration {
public:
    void Vibrate(int milliseconds, int) override {
        if (milliseconds > 0) PageVibrate(milliseconds);
    }
};

// No other apps can be found or started from a page; web pages open in a new tab.
class PageLauncher final : public IAppLauncher {
public:
    bool OpenUrl(const std::string& url) override { return IsOpenableUrl(url) && PageOpen(url.c_str()) != 0; }
    bool IsInstalled(const std::string&) const override { return false; }
    bool Launch(const std::string&) override { return false; }
};

class PageShareSheet final : public IShareSheet {
public:
    ShareResult ShareFile(const std::filesystem::path& file) override {
        ShareResult result;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            result.error = "the picture to share cannot be read";
            return result;
        }
        if (bytes.empty()) {
            result.error = "the picture to share is empty";
            return result;
        }
        PageShare(file.filename().string().c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                  static_cast<int>(bytes.size()));
        result.ok = true;
        return result;
    }
    // A link goes to the browser's share sheet where it has one, else to the page's clipboard.
    LinkShare ShareLink(const std::string& title, const std::string& link) override {
        if (PageShareLink(title.c_str(), link.c_str())) return LinkShare::Shared;
        return engine::Backend::Get().SetClipboardText(link) ? LinkShare::Copied : LinkShare::Failed;
    }
};

}  // namespace

void Platform::UseDesktop() {
    SetAds(std::make_unique<DesktopAdSdk>());
    SetAnalytics(std::make_unique<JsonLinesAnalytics>());
    SetNotifications(std::make_unique<DesktopNotifications>());
    SetVibration(std::make_unique<PageVibration>());
    SetNetwork(std::make_unique<PageNetwork>());
    SetLauncher(std::make_unique<PageLauncher>());
    SetShare(std::make_unique<PageShareSheet>());
    SetGameServices(MakePageGameServices());
}

}  // namespace platform
