#include "src/user/SaveJson.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace {
// A member of the wrong kind costs that one value, never the player's game: the field keeps what
// it held and the log says so.
void Kept(std::string_view key, std::string_view expected, const SaveJson::Json& got) {
    engine::Log::Warning("the save held a value no game writes: member " + std::string(key) + " is " + got.type_name() +
                         ", not " + std::string(expected) + "; the value before it was kept");
}

// The text is a number as JSON writes one ("-12", "12.75", "1e300"), nothing around it, within
// what a long double holds. Checked by hand first, so strtold meets no hexadecimal, "inf", "nan"
// or spaces; the C library is used because not every standard library reads floating point with
// from_chars (the browser build's does not).
bool SpellsNumber(const std::string& text, long double& value) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i > from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return false;
    }
    if (i != text.size()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtold(text.c_str(), &end);
    return errno != ERANGE && end == text.c_str() + text.size() && std::isfinite(value);
}

template <class Int>
void ReadInteger(const SaveJson::Json& obj, std::string_view key, Int& field) {
    const SaveJson::Json* v = SaveJson::Member(obj, key);
    if (!v) return;
    constexpr Int lo = std::numeric_limits<Int>::min();
    constexpr Int hi = std::numeric_limits<Int>::max();
    // Out of range: the nearest value the field can hold, which the record's own repairs then
    // bring into the game's range (as they do a negative coin count).
    auto clamped = [&](long double d) {
        field = d <= static_cast<long double>(lo) ? lo : d >= static_cast<long double>(hi) ? hi : static_cast<Int>(d);
        if (d < static_cast<long double>(lo) || d > static_cast<long double>(hi))
            engine::Log::Warning("the save held a value no game writes: member " + std::string(key) + " is out of range");
    };
    if (v->is_number_unsigned()) {
        clamped(static_cast<long double>(v->get<uint64_t>()));
    } else if (v->is_number_integer()) {
        clamped(static_cast<long double>(v->get<int64_t>()));
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) Kept(key, "an integer", *v);
        else clamped(std::trunc(static_cast<long double>(d)));
    } else if (v->is_string()) {
        // A number written as text ("12"): the number it spells, when it spells one whole.
        const std::string& text = v->get_ref<const std::string&>();
        long double d = 0;
        if (!SpellsNumber(text, d)) Kept(key, "an integer", *v);
        else clamped(std::trunc(d));
    } else {
        Kept(key, "an integer", *v);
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
    if (!v->is_object()) {
        Kept(key, "an object", *v);
        return nullptr;
    }
    return v;
}

void SaveJson::Read(const Json& obj, std::string_view key, int32_t& field) { ReadInteger(obj, key, field); }
void SaveJson::Read(const Json& obj, std::string_view key, int64_t& field) { ReadInteger(obj, key, field); }

void SaveJson::Read(const Json& obj, std::string_view key, bool& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_boolean()) return Kept(key, "true or false", *v);
    field = v->get<bool>();
}

void SaveJson::Read(const Json& obj, std::string_view key, std::string& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (v->is_null()) {
        field.clear();
        return;
    }
    if (!v->is_string()) return Kept(key, "a string", *v);
    field = v->get<std::string>();
}

void SaveJson::Read(const Json& obj, std::string_view key, engine::DateTime& field) {
    const Json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_string()) return Kept(key, "a date-time text", *v);
    auto parsed = engine::DateTime::Parse(v->get_ref<const std::string&>());
    if (!parsed) return Kept(key, "a date-time text", *v);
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

bool SaveJson::EntryKey(const std::string& name, std::string_view map, const Json& value, int32_t& key) {
    try {
        key = ParseKey(name);
    } catch (const SaveFormatError&) {
        engine::Log::Warning("the save held a value no game writes: entry \"" + name + "\" of " + std::string(map) +
                             " has no number for a name; it was left out");
        return false;
    }
    if (value.is_null()) return false;
    if (!value.is_object()) {
        engine::Log::Warning("the save held a value no game writes: entry " + name + " of " + std::string(map) + " is " +
                             value.type_name() + ", not an object; it was left out");
        return false;
    }
    return true;
}
