#include "src/user/UserSave.h"

#include <exception>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/time/DeviceClock.h"
#include "src/user/Global.h"
#include "src/user/SaveJson.h"
#include "src/user/UtilCryption.h"
#include "src/user/UtilFile.h"

std::string UserSave::ToSaveText(const User& user) {
    // Invalid UTF-8 in a text member must not make every later save fail: it is replaced.
    return user.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

User UserSave::FromSaveText(const std::string& text) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw SaveFormatError("the save text is empty");
    const auto doc = engine::ParseJson<nlohmann::ordered_json>(text);
    User user;
    user.ReadJson(doc);
    return user;
}

bool UserSave::SaveAppLocalData(const User& user, std::string* error) {
    try {
        UtilFile::Write(Global::GetAppLocalFileName(), UtilCryption::Encrypt(ToSaveText(user)));
        return true;
    } catch (const std::exception& e) {
        // The game goes on with the record in memory and tries again at the next save point.
        engine::Log::Error(std::string("the game could not be saved: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool UserSave::LoadAppLocalData(User& user, std::filesystem::path* keptAside) {
    const std::string path = Global::GetAppLocalFileName();
    if (keptAside) keptAside->clear();
    if (!UtilFile::IsExist(path)) return false;
    try {
        User loaded = FromSaveText(UtilFile::ReadDecrypt(path));
        loaded.CreateBySaveData();
        user = std::move(loaded);
        return true;
    } catch (const std::exception& e) {
        const auto kept = MoveAside(path);
        if (keptAside) *keptAside = kept;
        engine::Log::Warning(std::string("the save file could not be read (") + e.what() + "); " +
                             (kept.empty() ? std::string("it could not be moved aside") : "kept as " + kept.string()));
        return false;
    }
}

std::string UserSave::GetUserData(User& user) {
    user.saveDataInfo.SetSaveTime(engine::DeviceClock::Now());
    return UtilCryption::Encrypt(ToSaveText(user));
}

User UserSave::FromCloudText(const std::string& text) {
    const std::string plain = UtilCryption::Decrypt(text);
    User replaced = FromSaveText(plain);
    // Every game writes the profile and the progress; an object with neither (another program's
    // JSON, an empty object) would stand in for the player's whole game with a blank one.
    const auto doc = engine::ParseJson<nlohmann::ordered_json>(plain);
    auto holds = [&doc](const char* member) { return doc.contains(member) && doc[member].is_object(); };
    if (!holds("userInfo") && !holds("playStage")) throw SaveFormatError("the text is no player's record: it has no profile and no progress");
    replaced.CreateBySaveData();
    return replaced;
}

void UserSave::SetUserData(User& user, const std::string& text) { user = FromCloudText(text); }

std::filesystem::path UserSave::MoveAside(const std::string& path) {
    const engine::DateTime now = engine::DeviceClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::filesystem::path target = path + ".broken-" + stamp;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path + ".broken-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    return target;
}
