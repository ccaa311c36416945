#pragma once
// The player record on disk and in the cloud: the save text (the record's JSON, encrypted) in
// the save file Global::GetAppLocalFileName(), and the same text for the cloud copy. The app
// controller calls these; the record itself stays with the controller.
//
// Saving replaces the file atomically (temporary file, flush, rename), so an interrupted or failed
// save leaves the last complete save in place. Each save keeps the one it replaces beside it as
// "<file>.previous" (when that one still reads). A save file that cannot be read is moved aside
// (kept as "<file>.broken-<time>") before anything can overwrite it, and the game goes on from the
// previous save when there is a readable one.
#include <filesystem>
#include <optional>
#include <string>

#include "src/user/User.h"

class UserSave {
public:
    static std::string ToSaveText(const User& user);              // the plain JSON text, no whitespace
    static User FromSaveText(const std::string& text);            // defaults overwritten by the text; throws on an unreadable text

    // Writes the save file; false (old file kept) on any failure, with the reason in `error`
    // when given and in one error line of the log.
    static bool SaveAppLocalData(const User& user, std::string* error = nullptr);
    // True when the file, or failing it the previous save, was read into user; otherwise user is
    // untouched. A file that exists but cannot be read is moved aside; `keptAside` then names where
    // it went ("" when it stayed), and `fromPrevious` says the previous save was read instead.
    static bool LoadAppLocalData(User& user, const TableManager& tables, std::filesystem::path* keptAside = nullptr, bool* fromPrevious = nullptr);
    static std::string PreviousFileName();                        // the save before the last one
    static std::string GetUserData(User& user);                   // stamps saveTime now, returns the encrypted text
    static void SetUserData(User& user, const TableManager& tables, const std::string& text); // replaces user from an encrypted text; throws, leaving user, on errors
    // The record a cloud text holds, repaired like a loaded save. Throws for a text that does not
    // decrypt or parse, and for a JSON object that is no player's record (neither profile nor progress).
    static User FromCloudText(const TableManager& tables, const std::string& text);

    // A load from the cloud replaces the whole record: the record it replaces is kept first (the
    // same encrypted text as a cloud copy, in "<file>.before-load"), so that it can be brought back
    // once. Keep fails (with the reason in `error`) when it cannot be written: the load must not go on.
    static std::string BeforeLoadFileName();
    static bool KeepBeforeLoad(const User& user, std::string* error = nullptr);
    static bool HasBeforeLoad();
    // The kept record's text for SetUserData; nullopt when there is none or it cannot be read.
    static std::optional<std::string> ReadBeforeLoad(const TableManager& tables);
    static void ForgetBeforeLoad();

    static std::filesystem::path MoveAside(const std::string& path);   // renames a broken save out of the way; "" on failure
};
