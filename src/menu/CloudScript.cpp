// The script driver's hold on the game services when they are the scriptable fake: the `cloud`
// command sets what they answer and what the slot holds, and `state` reports them as "cloud".
//
//   cloud offline | online        the device's network (no network: the menu says so first)
//   cloud server down | up        the services' server cannot be reached (sign-in, uploads and downloads fail)
//   cloud signin ok | refused
//   cloud readfails on | off      reading fails after the slot was opened
//   cloud openfails STATUS | off  the next opening fails: notfound, network, auth or failed
//   cloud slot-file PATH          the slot lives in PATH (JSON): read now, written after every upload,
//                                 so one slot can be carried from one run to the next
//   cloud desktop                 the desktop's own services (folder or WebDAV, as the Cloud view
//                                 sets them), with the password kept in memory for the run
//   cloud slot record JSON        the slot holds this player record, encrypted as the game writes it
//   cloud slot foreign JSON       the same record encrypted with other key material
//   cloud slot plain TEXT         the slot holds TEXT encrypted as the game encrypts (any JSON)
//   cloud slot text [TEXT]        the slot holds TEXT as it stands (nothing: an empty slot)
//   cloud slot garbage BYTES      the slot holds BYTES random bytes
//   cloud slot none               there is no slot
//   cloud describe [TEXT]         the slot's description (nothing: none; \n in TEXT is a line break)
//   cloud played SECONDS          the slot's played time
//   cloud meanwhile SECONDS       the next upload meets a copy that another device wrote between
//                                 its read and its write: the slot's record, with that played time
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "engine/app/ScriptDriver.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/games/DesktopGameServices.h"
#include "platform/games/IGameServices.h"
#include "platform/games/SecretStore.h"
#include "platform/net/INetwork.h"
#include "src/data/TableManager.h"
#include "src/services/CloudSettings.h"
#include "src/services/GameServicesManager.h"
#include "src/menu/UICloudSettings.h"
#include "src/ui/GameContext.h"
#include "src/ui/UIIndicator.h"
#include "src/ui/UITopCoin.h"
#include "src/ui/UIViewManager.h"
#include "src/user/ScriptRecord.h"
#include "src/user/UserSave.h"
#include "src/user/UtilCryption.h"

namespace {
using platform::FakeGameServices;
using platform::GameServicesStatus;

// The fake with its slots kept in a file between runs.
class SlotFileGameServices : public FakeGameServices {
public:
    // The slots the file holds; nullptr and why when the path is no file of slots: only a regular
    // file (or none yet, in an existing folder) is used, so a folder or a device is refused at once.
    static std::unique_ptr<SlotFileGameServices> Open(const std::string& path, std::string& error) {
        auto services = std::unique_ptr<SlotFileGameServices>(new SlotFileGameServices(path));
        std::string text;
        switch (engine::ReadRegularFile(path, kMaxFileBytes, text, error)) {
            case engine::FileReadResult::Ok: break;
            case engine::FileReadResult::Missing: {
                std::error_code ec;
                const auto folder = std::filesystem::path(path).parent_path();
                if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
                    error = "the folder of " + path + " does not exist";
                    return nullptr;
                }
                return services;
            }
            default: return nullptr;
        }
        const auto doc = engine::ParseJsonOrDiscarded(text);
        if (!doc.is_object()) {
            error = path + " is not a JSON object of slots";
            return nullptr;
        }
        for (const auto& [name, s] : doc.items()) {
            const auto* data = s.is_object() && s.contains("data") ? &s["data"] : nullptr;
            const auto* description = s.is_object() && s.contains("description") ? &s["description"] : nullptr;
            const auto* played = s.is_object() && s.contains("playedTimeMs") ? &s["playedTimeMs"] : nullptr;
            if (!data || !data->is_string() || (description && !description->is_string()) || (played && !played->is_number_integer())) {
                error = "slot " + name + " of " + path + " is not {\"data\": text, \"description\": text, \"playedTimeMs\": integer}";
                return nullptr;
            }
            services->PutSlot(name, Slot{data->get<std::string>(),
                                         {description ? description->get<std::string>() : "", played ? played->get<std::int64_t>() : 0}});
        }
        return services;
    }

    void CommitSlot(const std::string& slot, const std::string& data, const platform::SavedGameMetadata& meta,
                    CommitDone done) override {
        FakeGameServices::CommitSlot(slot, data, meta, [this, done = std::move(done)](GameServicesStatus status) {
            Write();
            if (done) done(status);
        });
    }

    void Write() const {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, s] : slots)
            out[name] = {{"data", s.data}, {"description", s.meta.description}, {"playedTimeMs", s.meta.playedTimeMs}};
        std::string error;
        if (!engine::WriteFileAtomic(m_Path, out.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error))
            engine::Log::Error("cloud: could not write the slot file: " + error);
    }

private:
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    explicit SlotFileGameServices(std::string path) : m_Path(std::move(path)) {}
    std::string m_Path;
};

std::string Rest(const engine::ScriptDriver::Args& a, size_t from) {
    std::string out;
    for (size_t i = from; i < a.size(); ++i) out += (out.empty() ? "" : " ") + a[i];
    return out;
}

// A player record given as JSON (as the player command takes it: ScriptRecord), as its plain save text.
std::string RecordText(const std::string& json, std::string& error) {
    try {
        nlohmann::json record = engine::ParseJson(json);
        if (std::string bad = ScriptRecord::Expand(record); !bad.empty()) throw std::runtime_error(bad);
        return UserSave::ToSaveText(UserSave::FromSaveText(record.dump()));
    } catch (const std::exception& e) {
        error = std::string("cloud slot: not a player record: ") + e.what();
        return {};
    }
}

void Persist(FakeGameServices& fake) {
    if (auto* file = dynamic_cast<SlotFileGameServices*>(&fake)) file->Write();
}

FakeGameServices::Slot& TheSlot(FakeGameServices& fake) {
    const std::string name = GameServicesManager::GetSaveFileName();
    if (!fake.FindSlot(name)) fake.PutSlot(name, {});
    return const_cast<FakeGameServices::Slot&>(*fake.FindSlot(name));
}

engine::CommandResult SlotCommand(FakeGameServices& fake, const engine::ScriptDriver::Args& a) {
    const std::string& what = a.size() > 1 ? a[1] : std::string();
    const std::string name = GameServicesManager::GetSaveFileName();
    if (what == "none") {
        std::erase_if(fake.slots, [&](const auto& s) { return s.first == name; });
    } else if (what == "record" || what == "foreign") {
        std::string error;
        const std::string plain = RecordText(Rest(a, 2), error);
        if (!error.empty()) return {error, {}};
        TheSlot(fake).data = what == "record" ? UtilCryption::Encrypt(plain)
                                              : UtilCryption::Encrypt(plain, "otherkey", "othersal", "another16charsiv");
    } else if (what == "plain") {
        TheSlot(fake).data = UtilCryption::Encrypt(Rest(a, 2));
    } else if (what == "text") {
        TheSlot(fake).data = Rest(a, 2);
    } else if (what == "garbage") {
        const long bytes = a.size() > 2 ? std::strtol(a[2].c_str(), nullptr, 10) : 0;
        if (bytes <= 0 || bytes > 64L * 1024 * 1024) return {"cloud slot garbage takes a size in bytes (at most 64 MB)", {}};
        std::mt19937 rng(15);
        std::string data(static_cast<size_t>(bytes), '\0');
        for (char& c : data) c = static_cast<char>(rng() & 0xff);
        TheSlot(fake).data = std::move(data);
    } else {
        return {"cloud slot takes record, foreign, plain, text, garbage or none", {}};
    }
    Persist(fake);
    return {};
}

bool ParseStatus(const std::string& word, GameServicesStatus& out) {
    if (word == "notfound") out = GameServicesStatus::NotFound;
    else if (word == "network") out = GameServicesStatus::NetworkError;
    else if (word == "auth") out = GameServicesStatus::AuthFailed;
    else if (word == "failed") out = GameServicesStatus::Failed;
    else return false;
    return true;
}

engine::CommandResult Cloud(const engine::ScriptDriver::Args& a) {
    if (a.empty()) return {"cloud takes offline, online, server, signin, readfails, openfails, slot-file, slot, describe, played or meanwhile", {}};
    const std::string& cmd = a[0];
    if (cmd == "slot-file") {
        if (a.size() != 2) return {"cloud slot-file takes a path", {}};
        std::string error;
        auto services = SlotFileGameServices::Open(a[1], error);
        if (!services) return {"cloud slot-file takes a file of slots: " + error, {}};
        platform::Platform::SetGameServices(std::move(services));
        CloudSettings::ApplySaved(platform::Platform::GameServices());
        return {};
    }
    if (cmd == "desktop") {
        platform::DesktopGameServices::Options options;
        options.openSecretStore = [](std::string& note) -> std::unique_ptr<platform::ISecretStore> {
            note = "in memory for this run (scripted)";
            return std::make_unique<platform::MemorySecretStore>();
        };
        platform::Platform::SetGameServices(std::make_unique<platform::DesktopGameServices>(std::move(options)));
        CloudSettings::ApplySaved(platform::Platform::GameServices());
        return {};
    }
    auto* fake = dynamic_cast<FakeGameServices*>(&platform::Platform::GameServices());
    if (!fake) return {"the game services in use cannot be scripted", {}};
    const std::string arg = a.size() > 1 ? a[1] : std::string();
    if (cmd == "offline" || cmd == "online") {
        auto* net = dynamic_cast<platform::FakeNetwork*>(&platform::Platform::Network());
        if (!net) return {"the network in use cannot be scripted", {}};
        net->reachability = cmd == "offline" ? platform::NetworkReachability::NotReachable
                                             : platform::NetworkReachability::ReachableViaLocalAreaNetwork;
        fake->networkUp = cmd == "online";
    } else if (cmd == "server" && (arg == "up" || arg == "down")) {
        fake->networkUp = arg == "up";
    } else if (cmd == "signin" && (arg == "ok" || arg == "refused")) {
        fake->signInSucceeds = arg == "ok";
    } else if (cmd == "readfails" && (arg == "on" || arg == "off")) {
        fake->readFails = arg == "on";
    } else if (cmd == "openfails") {
        GameServicesStatus status;
        if (arg == "off") fake->openFails.reset();
        else if (ParseStatus(arg, status)) fake->openFails = status;
        else return {"cloud openfails takes notfound, network, auth, failed or off", {}};
    } else if (cmd == "slot") {
        return SlotCommand(*fake, a);
    } else if (cmd == "describe") {
        std::string text = Rest(a, 1);
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
        TheSlot(*fake).meta.description = text;
        Persist(*fake);
    } else if (cmd == "meanwhile") {
        constexpr double kMaxSeconds = 100.0 * 365.25 * 24 * 3600;
        char* end = nullptr;
        const double seconds = std::strtod(arg.c_str(), &end);
        if (a.size() != 2 || arg.empty() || *end != '\0' || !(seconds >= 0 && seconds <= kMaxSeconds))
            return {"cloud meanwhile takes SECONDS, from 0 to a century (3155760000)", {}};
        FakeGameServices::Slot other = TheSlot(*fake);
        other.meta.playedTimeMs = static_cast<std::int64_t>(seconds * 1000.0);
        other.meta.description = "another device";
        fake->otherDeviceWrites = other;
    } else if (cmd == "played") {
        // Up to a century of play: any more is no played time a game could have.
        constexpr double kMaxSeconds = 100.0 * 365.25 * 24 * 3600;
        char* end = nullptr;
        const double seconds = std::strtod(arg.c_str(), &end);
        if (arg.empty() || *end != '\0' || !(seconds >= 0 && seconds <= kMaxSeconds))
            return {"cloud played takes SECONDS, from 0 to a century (3155760000)", {}};
        TheSlot(*fake).meta.playedTimeMs = static_cast<std::int64_t>(seconds * 1000.0);
        Persist(*fake);
    } else {
        return {"cloud: unknown or incomplete command '" + Rest(a, 0) + "'", {}};
    }
    return {};
}

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string(); }

// The Cloud view: the chosen kind, what its fields show (a password only as dots), its notes and
// problem line, and the account kept in the preferences.
nlohmann::json CloudSettingsState() {
    nlohmann::json out = nlohmann::json::object();
    if (UIViewManager::Running())
        if (auto* view = UIViewManager::Running()->GetRegistered<UICloudSettings>()) {
            auto shown = [](const engine::Ref<engine::InputField>& f) { return f ? f->DisplayedText() : std::string(); };
            out["active"] = view->gameObject().activeSelf();
            out["kind"] = view->kind() == platform::CloudAccount::Kind::WebDav ? "webdav" : "folder";
            out["folder"] = shown(view->folderField);
            out["server"] = shown(view->serverField);
            out["user"] = shown(view->userField);
            out["password"] = shown(view->passwordField);
            out["passwordHint"] = TextOf(view->passwordHint);
            out["keyring"] = TextOf(view->keyringNote);
            out["problem"] = view->problem && view->problem->gameObject().activeSelf() ? nlohmann::json(TextOf(view->problem))
                                                                                        : nlohmann::json(nullptr);
            out["focused"] = engine::InputField::Focused() ? nlohmann::json(engine::InputField::Focused()->gameObject().name())
                                                           : nlohmann::json(nullptr);
        }
    if (const auto saved = CloudSettings::Saved())
        out["saved"] = {{"kind", saved->kind == platform::CloudAccount::Kind::WebDav ? "webdav" : "folder"},
                        {"folder", saved->folder.string()}, {"server", saved->serverUrl}, {"user", saved->user}};
    else
        out["saved"] = nullptr;
    const platform::CloudAccount account = platform::Platform::GameServices().account();
    out["inUse"] = {{"kind", account.kind == platform::CloudAccount::Kind::WebDav ? "webdav" : "folder"},
                    {"folder", account.folder.string()}, {"server", account.serverUrl}, {"user", account.user}};
    out["hasPassword"] = platform::Platform::GameServices().HasPassword();
    return out;
}

// The services as the scripts see them: signed in, what was asked, what the slot holds (and the
// record in it when it reads as one); and what the player sees of them: whether the busy indicator
// is up and the amount the coin counter shows.
nlohmann::json CloudState() {
    nlohmann::json out = {{"signedIn", platform::Platform::GameServices().IsSignedIn()}};
    const UIViewManager* views = UIViewManager::Running();
    if (views) {
        if (UIIndicator* indicator = views->indicator.get())
            out["indicator"] = indicator->gameObject().activeSelf();
        if (UITopCoin* coin = views->topCoin.get())
            out["coinCounter"] = coin->coinAmount ? nlohmann::json(coin->coinAmount->text()) : nlohmann::json(nullptr);
    }
    auto* fake = dynamic_cast<FakeGameServices*>(&platform::Platform::GameServices());
    if (!fake) return out;
    out["calls"] = fake->calls;
    const FakeGameServices::Slot* slot = fake->FindSlot(GameServicesManager::GetSaveFileName());
    if (!slot) {
        out["slot"] = nullptr;
        return out;
    }
    nlohmann::json s = {{"description", slot->meta.description}, {"playedTimeMs", slot->meta.playedTimeMs}, {"bytes", slot->data.size()}};
    // The record is read as the game would read it, with the game's tables (none before it starts).
    const TableManager noTables;
    const TableManager* tables = &noTables;
    if (const GameContext* context = views ? views->context() : nullptr; context && context->tables) tables = context->tables;
    try {
        const User user = UserSave::FromCloudText(*tables, slot->data);
        s["record"] = {{"coin", user.userInfo.coin()}, {"curLandId", user.playStage.curLandId()}, {"userName", user.userInfo.userName()}};
    } catch (const std::exception&) {
        s["record"] = "unreadable";
    }
    out["slot"] = s;
    return out;
}

const bool kRegistered = engine::ScriptRegistry::AddToEveryEngine([](engine::ScriptRegistry& script) {
    script.AddCommand("cloud", Cloud);
    script.AddStateReporter("cloud", CloudState);
    script.AddStateReporter("cloudSettings", CloudSettingsState);
});
}  // namespace
