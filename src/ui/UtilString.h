#pragma once
// Formatting and parsing of coin amounts: "#,0" groups the decimal digits by three with a comma,
// whatever the device's language (1234567 -> "1,234,567", -1000 -> "-1,000", 0 -> "0"), and
// GetNum reads such a text back. Stateless.
#include <cstdint>
#include <string>
#include <string_view>

class UtilString {
public:
    static std::string GetComma(int value);           // "#,0"
    static std::string GetComma(int64_t value);       // "#,0", the whole 64-bit range included
    static int64_t GetNum(std::string_view text);     // drops every ',' and parses a signed 64-bit integer; 0 when it does not parse
};
