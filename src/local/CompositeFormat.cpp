/*
 * Expands a localised text from left to right. Plain characters are copied, and each placeholder
 * is split into index, alignment and format. The chosen argument turns itself into text, and the
 * result is padded before it is appended. For a number with a format, the standard letters are
 * tried first and digit patterns second; both fill a Pattern, so one pair of ApplyPattern
 * overloads does the writing. Bad input leaves as a FormatError, so a caller gets either the whole
 * text or an exception, not a partial result.
 */
#include "src/local/CompositeFormat.h"

#include <cmath>
#include <cstdio>

namespace {

// A number pattern such as "00", "#,0", "#,##0.00" or "000000": the least number of integer
// digits, whether to group them by three, and the least and most decimals.
struct Pattern {
    int minInteger = 0;
    bool group = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool ParsePattern(std::string_view f, Pattern& p) {
    bool afterPoint = false;
    for (char c : f) {
        if (c == '0') {
            if (afterPoint) ++p.minDecimals, ++p.maxDecimals;
            else ++p.minInteger;
        } else if (c == '#') {
            if (afterPoint) ++p.maxDecimals;
        } else if (c == ',') {
            // Where the comma stands does not matter, only that it comes before the point, so
            // "#,0" and "#,##0" give the same Pattern.
            if (!afterPoint) p.group = true;
        } else if (c == '.') {
            if (afterPoint) return false;
            afterPoint = true;
        } else {
            return false;
        }
    }
    return true;
}

std::string Group(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 breaks before index 1 and index 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Writes |value| rounded half away from zero to `decimals` places, then applies the pattern.
std::string ApplyPattern(double value, const Pattern& p) {
    const bool negative = std::signbit(value);
    const double scale = std::pow(10.0, p.maxDecimals);
    const double rounded = std::round(std::fabs(value) * scale);
    // The largest finite double has 309 digits before the point, so this buffer holds it with its
    // end mark.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    std::string all = buffer;
    // Zeros in front keep at least one digit for the integer part. With two decimals 0.05 becomes
    // "5", then "005", which splits into "0" and "05".
    if (static_cast<int>(all.size()) <= p.maxDecimals) all.insert(0, p.maxDecimals + 1 - all.size(), '0');
    std::string integer = all.substr(0, all.size() - p.maxDecimals);
    std::string decimals = all.substr(all.size() - p.maxDecimals);
    while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0') decimals.pop_back();
    if (integer == "0" && p.minInteger == 0) integer.clear();
    if (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, p.minInteger - integer.size(), '0');
    if (p.group) integer = Group(integer);
    std::string out = integer;
    if (!decimals.empty()) out += "." + decimals;
    if (out.empty()) out = "0";
    // A small negative that rounds to nothing loses its sign: -0.001 with "0.00" gives "0.00", not
    // "-0.00".
    const bool isZero = rounded == 0.0;
    return (negative && !isZero ? "-" : "") + out;
}

std::string ApplyPattern(int64_t value, const Pattern& p) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the least int64_t, whose magnitude does not
    // fit in the signed type.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string integer = std::to_string(magnitude);
    if (integer == "0" && p.minInteger == 0) integer.clear();
    if (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, p.minInteger - integer.size(), '0');
    if (p.group) integer = Group(integer);
    std::string out = integer;
    // An integer has no fraction, so only the required decimals appear: 5 with "0.0#" gives "5.0".
    if (p.minDecimals > 0) out += "." + std::string(p.minDecimals, '0');
    if (out.empty()) out = "0";
    return (negative ? "-" : "") + out;
}

// The standard formats D, N, F (with an optional precision) as patterns.
bool StandardPattern(std::string_view f, bool integer, Pattern& p) {
    if (f.empty()) return false;
    // Clearing this bit turns a lower-case ASCII letter into its capital, so "d3" and "D3" are the
    // same format.
    const char kind = static_cast<char>(f[0] & ~0x20);
    int precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (char c : f.substr(1)) {
            if (c < '0' || c > '9') return false;
            precision = precision * 10 + (c - '0');
            if (precision > 99) return false;
        }
    }
    switch (kind) {
        case 'D':
            if (!integer) return false;
            // D3 writes 7 as "007"; a bare D asks for one digit.
            p.minInteger = precision < 0 ? 1 : precision;
            return true;
        case 'N':
        case 'F':
            p.minInteger = 1;
            p.group = kind == 'N';
            // N and F differ only in grouping, and both default to two decimals: 1234 becomes
            // "1,234.00" with N and "1234.00" with F.
            p.minDecimals = p.maxDecimals = precision < 0 ? 2 : precision;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string FormatArg::Format(std::string_view format) const {
    if (const auto* s = std::get_if<std::string>(&m_Value)) return *s;  // texts ignore a format
    const bool integer = std::holds_alternative<int64_t>(m_Value);
    if (format.empty()) {
        if (integer) return std::to_string(std::get<int64_t>(m_Value));
        const double d = std::get<double>(m_Value);
        char buffer[64];
        // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as "0.3".
        std::snprintf(buffer, sizeof buffer, "%.15g", d);
        return buffer;
    }
    Pattern p;
    if (!StandardPattern(format, integer, p)) {
        p = Pattern{};
        // A letter format refused above, such as D on a real number, fails here too, because a
        // pattern holds only 0, #, comma and point.
        if (!ParsePattern(format, p)) throw FormatError("Input string was not in a correct format: unknown format \"" + std::string(format) + "\"");
    }
    return integer ? ApplyPattern(std::get<int64_t>(m_Value), p) : ApplyPattern(std::get<double>(m_Value), p);
}

std::string CompositeFormat::Format(std::string_view text, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            throw FormatError("Input string was not in a correct format: a '}' without its '{'");
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A placeholder: {index[,alignment][:format]}
        const size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) throw FormatError("Input string was not in a correct format: a '{' without its '}'");
        std::string_view item = text.substr(i + 1, close - i - 1);
        std::string_view format;
        // The format is cut off before the comma is looked for, since a format such as "#,0" has
        // commas of its own.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        if (format.find('{') != std::string_view::npos)
            throw FormatError("Input string was not in a correct format: a '{' inside a placeholder");
        int alignment = 0;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!a.empty() && a.front() == ' ') a.remove_prefix(1);
            bool negative = !a.empty() && a.front() == '-';
            if (negative) a.remove_prefix(1);
            if (a.empty()) throw FormatError("Input string was not in a correct format: an empty alignment");
            for (char d : a) {
                if (d < '0' || d > '9') throw FormatError("Input string was not in a correct format: a bad alignment");
                alignment = alignment * 10 + (d - '0');
                // Checked after each digit, so the int cannot overflow however long the number is.
                if (alignment > 1000000) throw FormatError("Input string was not in a correct format: alignment too large");
            }
            if (negative) alignment = -alignment;
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.empty()) throw FormatError("Input string was not in a correct format: a placeholder without an index");
        size_t index = 0;
        for (char d : item) {
            if (d < '0' || d > '9') throw FormatError("Input string was not in a correct format: a bad index \"" + std::string(item) + "\"");
            index = index * 10 + static_cast<size_t>(d - '0');
            if (index > 1000000) break;
        }
        if (index >= args.size())
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list: {" +
                              std::string(item) + "} with " + std::to_string(args.size()) + " argument(s)");
        std::string value = args[index].Format(format);
        // Pad by characters, not bytes, so that aligned Thai or Korean texts line up.
        size_t chars = 0;
        // Counts bytes that start a UTF-8 character and skips continuation bytes, so a three-byte
        // Korean syllable counts as one.
        for (unsigned char b : value)
            if ((b & 0xC0) != 0x80) ++chars;
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (chars < width) {
            // With "42", an alignment of 5 puts three spaces in front and -5 puts them behind.
            if (alignment > 0) value.insert(0, width - chars, ' ');
            else value.append(width - chars, ' ');
        }
        out += value;
        i = close + 1;
    }
    return out;
}
