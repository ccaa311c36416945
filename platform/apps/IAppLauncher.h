#pragma once
// The desktop's ways out of the game: a web page in the player's browser, and other apps, found
// and started the way the desktop's own launcher does it. No shell is involved anywhere: every
// program is started with its arguments as separate words, and addresses and app ids are checked
// before they reach one.
#include <set>
#include <string>
#include <vector>

namespace platform {

// An app id as a desktop entry's file name and a store's package name use it: letters, digits,
// '.', '_' and '-', 1 to 255 characters, not starting with '.' or '-'.
bool IsValidAppId(const std::string& appId);
// An address the browser may open: http or https, no spaces or control characters, no leading '-'.
bool IsOpenableUrl(const std::string& url);

class IAppLauncher {
public:
    virtual ~IAppLauncher() = default;
    virtual bool OpenUrl(const std::string& url) = 0;                // false when refused or nothing could open it
    virtual bool IsInstalled(const std::string& appId) const = 0;    // a desktop entry with that id exists
    virtual bool Launch(const std::string& appId) = 0;               // false when not installed or not started
};

// Desktop: pages open with xdg-open (or gio open); an app is installed when "<id>.desktop" is in
// one of the XDG application folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS, each + "/applications")
// and not marked Hidden; it is started with "gio launch <entry>" (or gtk-launch <id>).
class DesktopAppLauncher : public IAppLauncher {
public:
    bool OpenUrl(const std::string& url) override;
    bool IsInstalled(const std::string& appId) const override;
    bool Launch(const std::string& appId) override;

    std::string FindDesktopEntry(const std::string& appId) const;   // the entry's path, "" when none
    static std::vector<std::string> ApplicationFolders();           // in the order they are searched
};

// Tests and headless runs: remembers what was asked; `installed` says which apps exist.
class FakeAppLauncher : public IAppLauncher {
public:
    std::set<std::string> installed;
    std::vector<std::string> opened, launched;
    bool OpenUrl(const std::string& url) override;
    bool IsInstalled(const std::string& appId) const override { return installed.count(appId) > 0; }
    bool Launch(const std::string& appId) override;
};

}  // namespace platform
