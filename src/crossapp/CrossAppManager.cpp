#include "src/crossapp/CrossAppManager.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <set>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Selectable.h"
#include "platform/Platform.h"
#include "platform/apps/IAppLauncher.h"
#include "platform/net/WebRequest.h"

// The build's settings; a build without them fetches nothing.
#ifndef CROSSAPP_URL_PREFIX
#define CROSSAPP_URL_PREFIX ""
#endif
#ifndef CROSSAPP_INFO_FILE_ID
#define CROSSAPP_INFO_FILE_ID ""
#endif
#ifndef CROSSAPP_STORE_PAGE_PREFIX
#define CROSSAPP_STORE_PAGE_PREFIX "https://play.google.com/store/apps/details?id="
#endif
#ifndef CROSSAPP_BUILD_TYPE
#define CROSSAPP_BUILD_TYPE "NetworkLive"
#endif


namespace CrossApp {

SHARDLANDS_REGISTER_COMPONENT(CrossAppManager)

const char* LogName(Log log) {
    switch (log) {
        case Log::Request: return "Request";
        case Log::ClickMI: return "ClickMI";
        case Log::ClickMG: return "ClickMG";
        case Log::ClickNI: return "ClickNI";
        case Log::ClickNG: return "ClickNG";
    }
    // Reached only by a number outside the enum, such as one cast from an integer.
    return "?";
}

namespace {
engine::Ref<CrossAppManager>& Instance() {
    static engine::Ref<CrossAppManager> instance;
    return instance;
}

// Pixels from PNG (or JPG) bytes, top row first; none when they do not decode or the picture is
// too big.
struct Picture {
    // Empty rgba is the sign of failure; otherwise it holds width * height * 4 bytes.
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    explicit operator bool() const { return !rgba.empty(); }
    std::shared_ptr<engine::Texture> Texture() const { return engine::Texture::FromPixels(width, height, rgba, true); }
};

Picture Decode(const std::string& bytes) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Only the header is read here, so a huge picture is turned away before memory is taken for
    // its pixels. At the limit, 1024 x 1024, the pixels take 4,194,304 bytes.
    if (bytes.empty() || !stbi_info_from_memory(data, length, &w, &h, &n)) return {};
    if (w <= 0 || h <= 0 || w > CrossAppManager::kMaxIconSide || h > CrossAppManager::kMaxIconSide) return {};
    // The last argument asks for four channels whatever the file has; n still receives the file's
    // own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &n, 4);
    if (!pixels) return {};
    // Widened to size_t before multiplying. The pixels are copied so that stb's own buffer can be
    // freed at once.
    Picture p{w, h, std::vector<std::uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4)};
    stbi_image_free(pixels);
    return p;
}

// stb may hand over the PNG in several pieces, so each is added to the string behind context.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

CrossAppManager::CrossAppManager()
    : UrlPrefix(CROSSAPP_URL_PREFIX), InfoFieldId(CROSSAPP_INFO_FILE_ID), storePagePrefix(CROSSAPP_STORE_PAGE_PREFIX) {
    // An unknown name leaves the member's default, NetworkLive.
    if (auto type = ParseBuildType(CROSSAPP_BUILD_TYPE)) m_buildType = *type;
    // Without a running engine there is no hook: m_Hook stays 0 and nothing calls Poll. The hook
    // holds a bare this, so it must be removed before the manager goes.
    if (engine::Engine::HasCurrent()) m_Hook = engine::Engine::Current().AddHook(engine::FramePhase::PreUpdate, [this] { Poll(); });
}

// Covers a manager that goes without OnDestroy; after OnDestroy m_Hook is 0 and the hook is not
// removed twice.
CrossAppManager::~CrossAppManager() {
    if (m_Hook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(m_Hook);
}

void CrossAppManager::OnDestroy() {
    if (m_Hook && engine::Engine::HasCurrent()) engine::Engine::Current().RemoveHook(m_Hook);
    m_Hook = 0;
    m_Pending.clear();   // abandoned: their answers are thrown away
}

// The kept reference is tried first, then the first active object that carries a manager, and only
// then is one created. Needs a current engine unless the kept reference still holds.
CrossAppManager* CrossAppManager::instance() {
    if (CrossAppManager* found = Instance().get()) return found;
    CrossAppManager* found = nullptr;
    engine::Engine::Current().ForEachActiveObject([&found](engine::Object& o) {
        if (!found) found = o.GetComponent<CrossAppManager>();
    });
    if (!found) {
        engine::Object* o = engine::Object::Create("CrossAppManager");
        engine::Engine::Current().scenes().MarkSurvivor(*o);
        found = o->AddComponent<CrossAppManager>();
    }
    Instance() = engine::Ref<CrossAppManager>(found);
    return found;
}

void CrossAppManager::ForgetInstance() { Instance() = {}; }

// Matches exactly, case included. An unknown name gives nullopt so that the caller decides: the
// constructor keeps its default, LoadFields throws.
std::optional<CrossAppManager::BuildType> CrossAppManager::ParseBuildType(const std::string& name) {
    if (name == "Local") return BuildType::Local;
    if (name == "NetworkTest") return BuildType::NetworkTest;
    if (name == "NetworkLive") return BuildType::NetworkLive;
    return std::nullopt;
}

// A missing resource leaves the current list as it was, but a text that does not parse replaces it
// with none.
void CrossAppManager::LoadShippedList(const std::string& resourcePath) {
    auto text = engine::Resources::Main().LoadText(resourcePath);
    if (!text) {
        engine::Log::Error("more games: the shipped list " + resourcePath + " is missing");
        return;
    }
    std::string error;
    appData = ParseAppData(*text, &error);
    if (!appData) engine::Log::Error("more games: the shipped list " + resourcePath + ": " + error);
}

void CrossAppManager::LoadFields(const engine::SceneReader& reader) {
    if (reader.Has("buildType")) {
        if (auto type = ParseBuildType(reader.String("buildType", ""))) m_buildType = *type;
        else throw engine::SceneFileError(engine::DescribePlace(reader) + ": 'buildType' is Local, NetworkTest or NetworkLive");
    }
    appIdentifier = reader.String("appIdentifier", appIdentifier);
    if (reader.Has("list")) LoadShippedList(reader.String("list", ""));
}

// Joins the id unchecked, so a caller tests it with IsValidFileId first, as CoRequestImage does.
std::filesystem::path CrossAppManager::IconFile(const std::string& fileId) const {
    const std::filesystem::path folder = iconFolder.empty() ? engine::Paths::PersistentDataPath() / "crossapp-icons" : iconFolder;
    return folder / (fileId + ".png");
}

void CrossAppManager::Download(const std::string& url, size_t maxBytes, std::function<void(const platform::WebResponse&)> done) {
    ++m_RequestsStarted;
    platform::WebRequestOptions options;
    options.url = url;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBytes = maxBytes;
    auto get = platform::WebRequest::Start(std::move(options));
    std::weak_ptr<platform::WebRequest> weak = get;
    // The Pending entry owns the request and the step holds it weakly. The lock succeeds in Poll
    // because the finished entry is still alive there; clearing m_Pending drops request and step
    // together.
    m_Pending.push_back({get, [weak, done = std::move(done)] {
                             if (auto g = weak.lock()) done(g->response());
                         }});
}

void CrossAppManager::Poll() {
    // Finished downloads leave the list before their step runs: a step may start new ones.
    std::vector<Pending> finished;
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        if (it->get->done()) {
            finished.push_back(std::move(*it));
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    // Runs in the order the downloads were begun. A download begun by a step lands in m_Pending
    // and is looked at in the next Poll.
    for (auto& p : finished) p.finish();
}

// A freshly parsed list has every mark false, so this must run after each parse and before rows
// are built from it.
void CrossAppManager::SetInstalledMarks() {
    if (!appData) return;
    for (auto& n : appData->normalDatas) n.m_installed = IsAppInstalled(n.package);
}

void CrossAppManager::CheckList(std::function<void(bool)> callback) {
    if (!appData) {
        if (callback) callback(false);
        return;
    }
    // The saved version only rises: 5 saved and a list of 6 stores 6, while a later list of 5
    // leaves 6.
    if (engine::Prefs::GetInt(VersionSaveKey, 0) < appData->ver) engine::Prefs::SetInt(VersionSaveKey, appData->ver);
    SetInstalledMarks();
    // Set before the callback, so a callback that asks again is answered at once.
    m_recvSuccess = true;
    if (callback) callback(true);
}

void CrossAppManager::RequestAppData(std::function<void(bool)> callback) {
    if (m_recvSuccess) {
        if (callback) callback(true);
        return;
    }
    switch (m_buildType) {
        case BuildType::NetworkLive: {
            const bool underWay = !m_ListWaiters.empty();
            m_ListWaiters.push_back(std::move(callback));
            if (underWay) return;   // one download answers everyone who asked meanwhile
            if (!IsValidFileId(InfoFieldId)) engine::Log::Warning("more games: the list's file id is not a file id: " + InfoFieldId);
            auto finish = [this](bool ok) {
                auto waiters = std::move(m_ListWaiters);
                m_ListWaiters.clear();
                for (auto& w : waiters)
                    if (w) w(ok);
            };
            if (!IsValidFileId(InfoFieldId)) {
                finish(false);
                return;
            }
            Download(UrlPrefix + InfoFieldId, kMaxListBytes, [this, finish](const platform::WebResponse& r) {
                if (!r.ok) {
                    engine::Log::Info("more games: the list did not arrive: " + r.error);
                    finish(false);
                    return;
                }
                std::string error;
                appData = ParseAppData(r.body, &error);
                if (!appData) engine::Log::Warning("more games: the downloaded list is no list: " + error);
                else PruneIcons();
                CheckList(finish);
            });
            return;
        }
        case BuildType::NetworkTest:
            if (appData) appData = ParseAppData(ToJson(*appData));
            CheckList(std::move(callback));
            return;
        case BuildType::Local:
            SetInstalledMarks();
            if (callback) callback(true);
            return;
    }
}

void CrossAppManager::CoRequestImage(const std::string& fileId, ImageCallback callback) {
    if (!IsValidFileId(fileId)) {
        engine::Log::Warning("more games: refused the icon file id \"" + fileId.substr(0, 64) + "\"");
        if (callback) callback(false, nullptr);
        return;
    }
    const int ver = appData ? appData->ver : 0;
    const std::filesystem::path file = IconFile(fileId);
    const std::string key = std::string(VersionIconPrefix) + fileId;
    std::error_code ec;
    if (engine::Prefs::GetInt(key, 0) >= ver && std::filesystem::is_regular_file(file, ec)) {
        auto bytes = engine::ReadFileText(file);
        if (Picture picture = bytes ? Decode(*bytes) : Picture{}) {
            if (callback) callback(true, picture.Texture());
        } else {
            engine::Log::Warning("more games: the cached icon " + file.string() + " does not decode");
        }
        return;
    }
    Download(UrlPrefix + fileId, kMaxIconBytes, [file, key, ver, callback](const platform::WebResponse& r) {
        Picture picture = r.ok ? Decode(r.body) : Picture{};
        if (!picture) {
            engine::Log::Info("more games: the icon " + file.filename().string() + " did not arrive: " + (r.ok ? "not a picture" : r.error));
            if (callback) callback(false, nullptr);
            return;
        }
        // Stored as the PNG of what was decoded, never as the bytes that came.
        std::string png;
        stbi_write_png_to_func(AppendBytes, &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
        std::error_code mk;
        std::filesystem::create_directories(file.parent_path(), mk);
        std::string error;
        if (!png.empty() && engine::WriteFileAtomic(file, png, &error)) engine::Prefs::SetInt(key, ver);
        else engine::Log::Warning("more games: could not keep the icon: " + error);
        if (callback) callback(true, picture.Texture());
    });
}

void CrossAppManager::PruneIcons() {
    if (!appData) return;
    std::set<std::string> kept{appData->mainData.icon};
    for (const auto& n : appData->normalDatas) kept.insert(n.icon);
    const std::filesystem::path folder = IconFile("x").parent_path();
    std::error_code ec;
    std::vector<std::filesystem::path> gone;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& file = entry.path();
        const std::string id = file.stem().string();
        // Only the cache's own files: "<file id>.png", and what a killed write left of one.
        const bool icon = file.extension() == ".png" && IsValidFileId(id);
        const bool leftover = file.filename().string().find(".png.tmp-") == 33 && IsValidFileId(file.filename().string().substr(0, 33));
        if ((icon && !kept.count(id)) || leftover) gone.push_back(file);
    }
    for (const auto& file : gone) {
        std::filesystem::remove(file, ec);
        const std::string id = file.stem().string();
        if (IsValidFileId(id)) engine::Prefs::DeleteKey(std::string(VersionIconPrefix) + id);
    }
    if (!gone.empty()) engine::Log::Info("more games: " + std::to_string(gone.size()) + " icons of earlier lists removed");
}

void CrossAppManager::RequestLocalImage(const std::string& fileName, ImageCallback callback) {
    std::shared_ptr<engine::Texture> texture;
    // The name must pass the package-id check before it joins a resource path, and Find comes
    // first so that a missing icon just answers false. The callback runs before this returns.
    if (platform::IsValidAppId(fileName) && engine::Resources::Main().Find("CrossApp/" + fileName, {".png", ".jpg"}))
        texture = engine::Texture::Load("CrossApp/" + fileName);
    if (callback) callback(texture != nullptr, texture);
}

bool CrossAppManager::IsAppInstalled(const std::string& package) const {
    if (!platform::IsValidAppId(package)) {
        engine::Log::Warning("exception not a package id: " + package.substr(0, 64));
        return false;
    }
    return platform::Platform::Launcher().IsInstalled(package);
}

// The pointer leads into appData's vector, so it holds only until the list is replaced. With
// duplicate packages the first wins.
NormalData* CrossAppManager::GetAppData(const std::string& package) {
    if (!appData) return nullptr;
    for (auto& n : appData->normalDatas)
        if (n.package == package) return &n;
    return nullptr;
}

void CrossAppManager::StartStore(const std::string& package) {
    if (!platform::IsValidAppId(package)) {
        engine::Log::Warning("exception not a package id: " + package.substr(0, 64));
        return;
    }
    platform::Platform::Launcher().OpenUrl(storePagePrefix + package);
}

// Afterwards installed tells whether the app was launched, not whether it is on the device. A
// listed app marked as not installed goes to its store page and leaves false; a package without an
// entry goes straight to Launch.
void CrossAppManager::StartApp(const std::string& package, bool& installed) {
    installed = false;
    if (NormalData* entry = GetAppData(package); entry && !entry->installed()) {
        StartStore(package);
        return;
    }
    if (!platform::IsValidAppId(package) || !platform::Platform::Launcher().Launch(package)) {
        engine::Log::Warning("exception could not start " + package.substr(0, 64));
        return;
    }
    installed = true;
}

// Skips CheckList: no marks are set, no version is saved and m_recvSuccess stays as it was.
void CrossAppManager::SetRawJson(const std::string& text) { appData = ParseAppData(text); }

std::string CrossAppManager::GetRawJson() const { return appData ? ToJson(*appData).dump() : std::string(); }

}  // namespace CrossApp
