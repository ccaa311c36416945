#include "src/user/UserSave.h"

#include <exception>
#include <mutex>
#include <random>
#include <system_error>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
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
    // UtilFile::ReadDecrypt returns "" when the file disappears after LoadAppLocalData has checked
    // for it; such a text stops here with a plain reason instead of a parser error.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) throw SaveFormatError("the save text is empty");
    const auto doc = engine::ParseJson<nlohmann::ordered_json>(text);
    User user;
    user.ReadJson(doc);
    return user;
}

std::string UserSave::PreviousFileName() { return Global::GetAppLocalFileName() + ".previous"; }

namespace {
User ReadSaveFile(const TableManager& tables, const std::string& path) {
    User loaded = UserSave::FromSaveText(UtilFile::ReadDecrypt(path));
    loaded.CreateBySaveData(tables);
    return loaded;
}

// The save about to be replaced becomes the previous one, when it still reads: a file damaged
// since it was written must not push the last good copy out. A hard link and a rename, so at every
// moment each name holds a whole file.
//
// A file that still holds exactly the bytes this run wrote there last is known to read: it needs no
// decryption and parse (the most of a save's time after the text itself). Any other content, a
// file changed or damaged since, is checked in full.
struct WrittenSave {
    std::mutex mutex;
    std::string path, bytes;
};
WrittenSave& LastWritten() {
    static WrittenSave written;
    return written;
}

bool StillAsWritten(const std::string& path) {
    WrittenSave& last = LastWritten();
    std::lock_guard lock(last.mutex);
    if (last.path != path || last.bytes.empty()) return false;
    const auto now = engine::ReadFileText(path);
    return now && *now == last.bytes;
}

void RememberWritten(const std::string& path, const std::string& bytes) {
    WrittenSave& last = LastWritten();
    std::lock_guard lock(last.mutex);
    last.path = path;
    last.bytes = bytes;
}

void KeepAsPrevious(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    if (!StillAsWritten(path)) {
        try {
            (void)engine::ParseJson<nlohmann::ordered_json>(UtilFile::ReadDecrypt(path));
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("the save about to be replaced does not read (") + e.what() + "); the previous one is kept");
            return;
        }
    }
    const std::string previous = UserSave::PreviousFileName();
    // A name of its own, in the form the data folder's clean-up at start removes when a killed game
    // left it behind.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random(std::random_device{}());
    std::string link = previous + ".tmp-";
    for (int i = 0; i < 6; ++i) link += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::create_hard_link(path, link, ec);
    if (!ec) std::filesystem::rename(link, previous, ec);
    const bool kept = !ec;
    // A rename between two names of one file does nothing: the link's name goes either way.
    std::filesystem::remove(link, ec);
    if (!kept) engine::Log::Warning("the save before this one could not be kept as " + previous);
}
}  // namespace

bool UserSave::SaveAppLocalData(const User& user, std::string* error) {
    try {
        const std::string text = UtilCryption::Encrypt(ToSaveText(user));
        KeepAsPrevious(Global::GetAppLocalFileName());
        RememberWritten("", "");   // until the new file is whole
        UtilFile::Write(Global::GetAppLocalFileName(), text);
        RememberWritten(Global::GetAppLocalFileName(), text);
        return true;
    } catch (const std::exception& e) {
        // The game goes on with the record in memory and tries again at the next save point.
        engine::Log::Error(std::string("the game could not be saved: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool UserSave::LoadAppLocalData(User& user, const TableManager& tables, std::filesystem::path* keptAside, bool* fromPrevious) {
    const std::string path = Global::GetAppLocalFileName();
    if (keptAside) keptAside->clear();
    if (fromPrevious) *fromPrevious = false;
    std::error_code ec;
    if (UtilFile::IsExist(path)) {
        try {
            user = ReadSaveFile(tables, path);
            return true;
        } catch (const std::exception& e) {
            const auto kept = MoveAside(path);
            if (keptAside) *keptAside = kept;
            engine::Log::Warning(std::string("the save file could not be read (") + e.what() + "); " +
                                 (kept.empty() ? std::string("it could not be moved aside") : "kept as " + kept.string()));
        }
    } else if (std::filesystem::exists(path, ec)) {
        // A FIFO, a device or a folder in its place is never read (it could hold the start up for good).
        engine::Log::Warning(path + " is not a regular file, so it is not read as the save");
    }
    // The save before it, as it was at the last save point but one.
    const std::string previous = PreviousFileName();
    if (!UtilFile::IsExist(previous)) return false;
    try {
        user = ReadSaveFile(tables, previous);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("the previous save ") + previous + " could not be read either (" + e.what() + ")");
        return false;
    }
    engine::Log::Warning("the game goes on from the previous save " + previous);
    if (fromPrevious) *fromPrevious = true;
    return true;
}

std::string UserSave::GetUserData(User& user) {
    // The stamp goes in before serialising so that the text carries it. The caller's record keeps
    // it too, which is why user is not const here.
    user.saveDataInfo.SetSaveTime(engine::DeviceClock::Now());
    return UtilCryption::Encrypt(ToSaveText(user));
}

User UserSave::FromCloudText(const TableManager& tables, const std::string& text) {
    const std::string plain = UtilCryption::Decrypt(text);
    User replaced = FromSaveText(plain);
    // Every game writes the profile and the progress; an object with neither (another program's
    // JSON, an empty object) would stand in for the player's whole game with a blank one.
    const auto doc = engine::ParseJson<nlohmann::ordered_json>(plain);
    auto holds = [&doc](const char* member) { return doc.contains(member) && doc[member].is_object(); };
    if (!holds("userInfo") && !holds("playStage")) throw SaveFormatError("the text is no player's record: it has no profile and no progress");
    replaced.CreateBySaveData(tables);
    return replaced;
}

void UserSave::SetUserData(User& user, const TableManager& tables, const std::string& text) { user = FromCloudText(tables, text); }

std::string UserSave::BeforeLoadFileName() { return Global::GetAppLocalFileName() + ".before-load"; }

bool UserSave::KeepBeforeLoad(const User& user, std::string* error) {
    try {
        UtilFile::Write(BeforeLoadFileName(), UtilCryption::Encrypt(ToSaveText(user)));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the progress a load replaces could not be kept: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
}

bool UserSave::HasBeforeLoad() { return UtilFile::IsExist(BeforeLoadFileName()); }

std::optional<std::string> UserSave::ReadBeforeLoad(const TableManager& tables) {
    if (!HasBeforeLoad()) return std::nullopt;
    try {
        std::string text = UtilFile::Read(BeforeLoadFileName());
        (void)FromCloudText(tables, text);
        return text;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("the progress kept before the last load cannot be read: ") + e.what());
        return std::nullopt;
    }
}

void UserSave::ForgetBeforeLoad() {
    std::error_code ec;
    std::filesystem::remove(BeforeLoadFileName(), ec);
}

std::filesystem::path UserSave::MoveAside(const std::string& path) {
    const engine::DateTime now = engine::DeviceClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::filesystem::path target = path + ".broken-" + stamp;
    std::error_code ec;
    // Two files moved within the same second get different names: one ending in -140709, the next
    // in -140709-1, and so on up to -999. An error from exists ends the search and leaves the
    // outcome to rename.
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path + ".broken-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    return target;
}
