#pragma once
// Checks the readable source tables (Stage.json, Land.json, Card.json, Bgm.json, Common.json) for
// the mistakes a designer can make: rows that do not read, duplicate ids, stages of a land that
// does not exist, lands in use without stages, pictures that are missing, constants that are
// missing, prices that cannot be paid. The packer runs it; so does a test over the shipped tables.
// Reads files only; it never writes and never logs.
#include <filesystem>
#include <string>
#include <vector>

class TableCheck {
public:
    // Problems found, one line each; empty when the tables are sound. Pictures are checked as
    // <model2dDir>/<resource>.gltf only when that folder holds any .gltf file.
    static std::vector<std::string> Check(const std::filesystem::path& tablesDir, const std::filesystem::path& model2dDir);
};
