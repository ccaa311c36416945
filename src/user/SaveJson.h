#pragma once
// Reading and writing the save text's members. Reading overwrites a field only when its member is
// there. A member of the wrong JSON type costs only its own value, never the record: a number
// written as text is read as that number, a number out of a field's range becomes the nearest one
// the field holds (the record's repairs then bring it into the game's range), anything else keeps
// the field as it was, and an entry of a dictionary that is no record is left out; each is logged.
// Members the record does not have are ignored.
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
    static int32_t ParseKey(const std::string& key);                              // a dictionary member name as int32; throws
    // Whether the entry `name` of the dictionary `map` is a record to read, with its key; logs what it leaves out.
    static bool EntryKey(const std::string& name, std::string_view map, const Json& value, int32_t& key);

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
            int32_t k = 0;
            if (!EntryKey(name, key, value, k)) continue;
            int32_t id = 0;
            Read(value, "id", id);
            T record(id);
            record.ReadJson(value);
            map.Set(k, std::move(record));
        }
    }
};
