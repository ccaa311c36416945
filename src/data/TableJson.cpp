/*
 * Typed field readers for table rows. Each reader looks its key up with Find, leaves the caller's
 * field untouched when the key is absent, and throws through Fail when the value does not fit. The
 * field is written after the checks, so a failed read does not change it.
 */
#include "src/data/TableJson.h"

#include <cmath>
#include <limits>

namespace {
[[noreturn]] void Fail(std::string_view key, std::string_view expected, const nlohmann::json& got) {
    throw TableFormatError("field " + std::string(key) + ": expected " + std::string(expected) + ", got " +
                           TableJson::TypeName(got));
}
}  // namespace

// Numbers carry their value, because a number can be refused for its range or fraction as well as
// its type; other values give just the type name, such as "null".
std::string TableJson::TypeName(const nlohmann::json& value) {
    if (value.is_number_float()) return "number " + value.dump();
    if (value.is_number()) return "number " + value.dump();
    return value.type_name();
}

const nlohmann::json& TableJson::Object(const nlohmann::json& value) {
    if (!value.is_object()) throw TableFormatError("a table row must be an object, got " + TypeName(value));
    return value;
}

// The pointer refers into obj and is valid while obj lives unchanged. A key holding null is found,
// so it counts as present: ReadInt then throws, while ReadString clears the field.
const nlohmann::json* TableJson::Find(const nlohmann::json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

void TableJson::ReadInt(const nlohmann::json& obj, std::string_view key, std::int32_t& field) {
    const nlohmann::json* v = Find(obj, key);
    if (!v) return;
    if (v->is_number_integer() || v->is_number_unsigned()) {
        // The parser stores non-negative integers as unsigned. They are compared as uint64 before
        // narrowing, so 2147483647 is read and 2147483648 throws instead of wrapping.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail(key, "a 32-bit integer", *v);
            field = static_cast<std::int32_t>(u);
            return;
        }
        const auto i = v->get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            Fail(key, "a 32-bit integer", *v);
        field = static_cast<std::int32_t>(i);
        return;
    }
    // Whole numbers written as floats are accepted: 3.0 reads as 3, while 2.5 differs from its
    // floor and throws. The range test comes before the cast, which would be undefined outside
    // int32.
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max()) {
            field = static_cast<std::int32_t>(d);
            return;
        }
    }
    Fail(key, "an integer", *v);
}

void TableJson::ReadFloat(const nlohmann::json& obj, std::string_view key, float& field) {
    const nlohmann::json* v = Find(obj, key);
    if (!v) return;
    if (!v->is_number()) Fail(key, "a number", *v);
    field = v->get<float>();
}

void TableJson::ReadBool(const nlohmann::json& obj, std::string_view key, bool& field) {
    const nlohmann::json* v = Find(obj, key);
    if (!v) return;
    // Numbers are not converted, so 0 and 1 are errors here.
    if (!v->is_boolean()) Fail(key, "true or false", *v);
    field = v->get<bool>();
}

void TableJson::ReadString(const nlohmann::json& obj, std::string_view key, std::string& field) {
    const nlohmann::json* v = Find(obj, key);
    if (!v) return;
    if (v->is_null()) {
        field.clear();
        return;
    }
    if (!v->is_string()) Fail(key, "a string", *v);
    field = v->get<std::string>();
}
