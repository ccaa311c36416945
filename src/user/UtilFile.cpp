/*
 * Checks, writes, reads and decrypts files through the engine's file helpers, turning a failed
 * read or write into std::runtime_error, while a missing file is logged and read as empty text.
 */
#include "src/user/UtilFile.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/res/Resources.h"
#include "src/user/UtilCryption.h"

// A folder at the path, or a file system error while asking, counts as no file; the error_code
// overload reports such errors without throwing.
bool UtilFile::IsExist(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void UtilFile::Write(const std::string& path, const std::string& text) {
    std::string error;
    if (!engine::WriteFileAtomic(path, text, &error)) throw std::runtime_error(error);
}

std::string UtilFile::Read(const std::string& path) {
    if (!IsExist(path)) {
        engine::Log::Error("file not found " + path);
        return "";
    }
    auto text = engine::ReadFileText(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    return *text;
}

std::string UtilFile::ReadDecrypt(const std::string& path) {
    if (!IsExist(path)) {
        engine::Log::Error("file not found " + path);
        return "";
    }
    return UtilCryption::Decrypt(Read(path));
}
