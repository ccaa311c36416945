#pragma once
// Reading and writing the save text's members. Reading overwrites a field only when its member is
// there; a member of the wrong JSON type is an error (SaveFormatError), which makes the whole
// load fail so that the record stays as it was. Members the record does not have are ignored.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/time/DateTime.h"
#include "src/user/OrderedIntMap.h"

class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveJson {
public:
    using Json = nlohmann::ordered_json;

    static const Json* Member(const Json& obj, std::string_view key);             // the member, or nullptr
    static const Json* Object(const Json& obj, std::string_view key);             // an object member; nullptr when absent or null
    static void Read(const Json& obj, std::string_view key, int32_t& field);
    static void Read(const Json& obj, std::string_view key, int64_t& field);
    static void Read(const Json& obj, std::string_view key, bool& field);
    static void Read(const Json& obj, std::string_view key, std::string& field);  // null reads as ""
    static void Read(const Json& obj, std::string_view key, engine::DateTime& field);
    static std::string Write(const engine::DateTime& value) { return value.ToString(); }
    static int32_t ParseKey(const std::string& key);                              // a dictionary member name as int32

    // A dictionary of id records ("1": {"id": 1, ...}), written in insertion order.
    template <class T>
    static Json WriteMap(const OrderedIntMap<T>& map) {
        Json out = Json::object();
        for (const auto& e : map) out[std::to_string(e.key)] = e.value.ToJson();
        return out;
    }
    // Fills a dictionary entry by entry: each record is built from its "id" member, then reads the rest.
    template <class T>
    static void ReadMap(const Json& obj, std::string_view key, OrderedIntMap<T>& map) {
        const Json* m = Object(obj, key);
        if (!m) return;
        for (const auto& [name, value] : m->items()) {
            const int32_t k = ParseKey(name);
            if (value.is_null()) continue;
            if (!value.is_object()) throw SaveFormatError("member " + name + " of " + std::string(key) + " is not an object");
            int32_t id = 0;
            Read(value, "id", id);
            T record(id);
            record.ReadJson(value);
            map.Set(k, std::move(record));
        }
    }
};
