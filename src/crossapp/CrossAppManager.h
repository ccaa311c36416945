#pragma once
// The maker's other apps: the list (from the content, or downloaded from the file-sharing
// service), their icons (from the content, or downloaded and cached as PNG files), whether each
// is installed, and starting one or opening its store page. Knows nothing of the game it sits in:
// the game tells it its own package id.
//
// One manager for the run (instance()). Downloads (platform::WebRequest) run on worker threads; their results are
// handled on the main thread, in the engine's pre-update step, and every callback runs there.
// Nothing a downloaded list says reaches a file name or an address unchecked: icon file ids must
// be IsValidFileId, packages platform::IsValidAppId.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "src/crossapp/AppData.h"

namespace platform {
class WebRequest;
struct WebResponse;
}  // namespace platform

namespace CrossApp {

enum class Log { Request = 0, ClickMI = 1, ClickMG = 2, ClickNI = 3, ClickNG = 4 };
const char* LogName(Log log);

class CrossAppManager : public engine::Component {
    SHARDLANDS_COMPONENT(CrossAppManager)
public:
    enum class BuildType { Local = 0, NetworkTest = 1, NetworkLive = 2 };
    using ImageCallback = std::function<void(bool, std::shared_ptr<engine::Texture>)>;

    static constexpr const char* VersionSaveKey = "appversion1234";
    static constexpr const char* VersionIconPrefix = "ca_icon_";
    static constexpr size_t kMaxListBytes = 1u << 20;     // the list: 1 MB
    static constexpr size_t kMaxIconBytes = 2u << 20;     // one icon: 2 MB
    static constexpr int kMaxIconSide = 1024;             // pixels

    CrossAppManager();
    CrossAppManager(const CrossAppManager& other) = delete;
    ~CrossAppManager() override;

    // The scene's manager, found the first time (or made on an object of its own that survives
    // scene changes) and kept for the run.
    static CrossAppManager* instance();
    static void ForgetInstance();                      // tests: the next instance() looks again

    // Settings (the build's, unless a test or the game sets them).
    std::string UrlPrefix;                             // a file's address is UrlPrefix + its file id
    std::string InfoFieldId;                           // the list's file id
    std::string storePagePrefix;                       // a store page is storePagePrefix + package
    std::string appIdentifier;                         // this app's own package: never a row
    std::string language = "En";                       // the player's language code: the list's texts in it where it has them
    double timeoutSeconds = 10.0;                      // each download, whole
    std::filesystem::path iconFolder;                  // the icon cache; empty: <persistent data>/crossapp-icons

    std::optional<AppData> appData;                    // the current list (Local / NetworkTest: the shipped one)
    BuildType buildType() const { return m_buildType; }
    void SetBuildType(BuildType type) { m_buildType = type; }
    bool recvSuccess() const { return m_recvSuccess; }
    int requestsStarted() const { return m_RequestsStarted; }   // downloads begun in this run

    void RequestAppData(std::function<void(bool)> callback);
    void CoRequestImage(const std::string& fileId, ImageCallback callback);
    // The icon cache keeps only the icons of the current list: each downloaded list removes the
    // cached icons (and their version marks) that it no longer names.
    void PruneIcons();
    void RequestLocalImage(const std::string& fileName, ImageCallback callback);
    bool IsAppInstalled(const std::string& package) const;
    void StartApp(const std::string& package, bool& installed);
    void StartStore(const std::string& package);
    NormalData* GetAppData(const std::string& package);
    void SetRawJson(const std::string& text);          // a text that is no list leaves none
    std::string GetRawJson() const;                    // "" without a list
    std::filesystem::path IconFile(const std::string& fileId) const;   // in the cache; only for a valid id

    static std::optional<BuildType> ParseBuildType(const std::string& name);
    void LoadShippedList(const std::string& resourcePath);   // the content's list ("CrossApp/apps")
    void LoadFields(const engine::SceneReader& reader) override;   // "buildType", "appIdentifier", "list"

protected:
    void OnDestroy() override;

private:
    struct Pending {
        std::shared_ptr<platform::WebRequest> get;
        std::function<void()> finish;
    };
    BuildType m_buildType = BuildType::NetworkLive;
    bool m_recvSuccess = false;
    int m_RequestsStarted = 0;
    std::vector<Pending> m_Pending;
    std::vector<std::function<void(bool)>> m_ListWaiters;   // callers of a list download under way
    int m_Hook = 0;

    void Download(const std::string& url, size_t maxBytes, std::function<void(const platform::WebResponse&)> done);
    void Poll();
    void CheckList(std::function<void(bool)> callback);
    void SetInstalledMarks();
};

}  // namespace CrossApp
