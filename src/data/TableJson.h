#pragma once
// Reading one table record's fields from its JSON object: a missing key keeps the field's
// default, a key of the wrong JSON type is an error (TableFormatError, whose message names the
// field). Keys the record does not have are never looked at.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

class TableFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
using TableList = std::vector<std::shared_ptr<const T>>;

class TableJson {
public:
    // A table's JSON text as shared rows in file order: [] for text without JSON content (only
    // whitespace); throws on malformed JSON, a text that is not an array, or a bad row.
    template <class T>
    static TableList<T> ParseRows(const std::string& jsonText) {
        TableList<T> list;
        if (jsonText.find_first_not_of(" \t\r\n") == std::string::npos) return list;
        const nlohmann::json doc = engine::ParseJson(jsonText);
        if (!doc.is_array()) throw TableFormatError("a table must be a JSON array, got " + TypeName(doc));
        list.reserve(doc.size());
        for (const auto& row : doc) list.push_back(std::make_shared<const T>(T::FromJson(row)));
        return list;
    }

    static const nlohmann::json& Object(const nlohmann::json& value);    // the value if it is an object, else throws
    static void ReadInt(const nlohmann::json& obj, std::string_view key, std::int32_t& field);     // whole numbers in int32 range
    static void ReadFloat(const nlohmann::json& obj, std::string_view key, float& field);          // any JSON number
    static void ReadBool(const nlohmann::json& obj, std::string_view key, bool& field);            // true/false
    static void ReadString(const nlohmann::json& obj, std::string_view key, std::string& field);   // a string; null reads as ""
    static const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key);           // the member or nullptr
    static std::string TypeName(const nlohmann::json& value);                                     // for error messages
};
