#pragma once
// Thin helpers over the file system for the save file. Write replaces a file atomically (a
// temporary file in the same folder, flushed, then renamed over the old one), so a crash or a
// full disk never leaves a half-written save. Stateless; it must not swallow write errors.
#include <stdexcept>
#include <string>

class UtilFile {
public:
    static bool IsExist(const std::string& path);                          // whether the file exists
    static void Write(const std::string& path, const std::string& text);   // UTF-8, no BOM; throws std::runtime_error on failure
    static std::string Read(const std::string& path);                      // whole file; "" and the error line "file not found <path>" when missing
    static std::string ReadDecrypt(const std::string& path);               // Read, then UtilCryption::Decrypt (which may throw); "" when missing
};
