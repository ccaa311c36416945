#include "src/ui/UtilString.h"

#include <charconv>

std::string UtilString::GetComma(int value) { return GetComma(static_cast<int64_t>(value)); }

std::string UtilString::GetComma(int64_t value) {
    // Work on the magnitude as unsigned so that the most negative amount has a magnitude too.
    const bool negative = value < 0;
    uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

int64_t UtilString::GetNum(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',') plain.push_back(c);
    // Leading and trailing white space is allowed, as the number parser of the original allowed it.
    const size_t first = plain.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return 0;
    const size_t last = plain.find_last_not_of(" \t\r\n");
    std::string_view s(plain.data() + first, last - first + 1);
    if (s.size() > 1 && s.front() == '+' && s[1] >= '0' && s[1] <= '9') s.remove_prefix(1);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return value;
}
