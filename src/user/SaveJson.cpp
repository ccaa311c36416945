/*
 * Reads typed members out of the save's JSON: Member finds the value, and the Read overloads check
 * it before they write the field, so a failed read leaves that field alone. A refusal is thrown as
 * SaveFormatError. A null counts as absent for Object and as empty text for the string overload,
 * but is an error for integers, true-or-false values and date-times.
 */
#include "src/user/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
[[noreturn]] void Fail(std::string_view key, std::string_view expected, const SaveJson::Json& got) {
    throw SaveFormatError("member " + std::string(key) + ": expected " + std::string(expected) + ", got " + got.type_name());
}

template <class Int>
void ReadInteger(const SaveJson::Json& obj, std::string_view key, Int& field) {
    const SaveJson::Json* v = SaveJson::Member(obj, key);
    if (!v) return;
    // Asked first because is_number_integer is also true for unsigned values, and one above the
    // int64 maximum would wrap when fetched as int64.
    if (v->is_number_unsigned()) {
        const auto u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Fail(key, "an integer in range", *v);
        field = static_cast<Int>(u);
    } else if (v->is_number_integer()) {
        const auto i = v->get<int64_t>();
        if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) Fail(key, "an integer in range", *v);
        field = static_cast<Int>(i);
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // A float passes only as a whole number: 5.0 reads as 5, 5.5 fails. The upper bound is the
        // negated minimum, an exact power of two, because the int64 maximum rounds up to 2^63 as a
        // double and comparing with it would let that value into an overflowing cast.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<Int>::min()) ||
            d >= -double(std::numeric_limits<Int>::min()))
            Fail(key, "an integer", *v);
        field = static_cast<Int>(d);
    } else {
        Fail(key, "an integer", *v);
    }
}
}  // namespace

const SaveJson::Json* SaveJson::Member(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const SaveJson::Json* SaveJson::Object(const Json& obj, std::string_view key) {
    const Json* v = Member(obj, key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_object()) Fail(key, "an object", *v);
    return v;
}

void SaveJson::Read(const Json& obj, std::string_view key, int32_t& field) { ReadInteger(obj, key, field); }
void SaveJson::Read(const Json& obj, std::string_view key, int64_t& field) { ReadInteger(obj, key, field); }

void SaveJson::Read(const Json& obj, std::string_view key, bool& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, "true or false", *v);
    field = v->get<bool>();
}

void SaveJson::Read(const Json& obj, std::string_view key, std::string& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (v->is_null()) {
        field.clear();
        return;
    }
    if (!v->is_string()) Fail(key, "a string", *v);
    field = v->get<std::string>();
}

void SaveJson::Read(const Json& obj, std::string_view key, engine::DateTime& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_string()) Fail(key, "a date-time text", *v);
    auto parsed = engine::DateTime::Parse(v->get_ref<const std::string&>());
    if (!parsed) throw SaveFormatError("member " + std::string(key) + ": not a date-time: " + v->get<std::string>());
    field = *parsed;
}

// std::from_chars takes no leading plus, so it is stepped over: "+7" gives 7. "7a" stops before
// the end, and an empty key or one beyond int32 sets ec; all of these throw.
int32_t SaveJson::ParseKey(const std::string& key) {
    int32_t value = 0;
    const char* first = key.data();
    const char* last = key.data() + key.size();
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) throw SaveFormatError("dictionary key is not an integer: " + key);
    return value;
}
