#pragma once
// Composite formatting of localised texts with arguments: "{0}" is the first argument, "{1}" the
// second; "{0:00}" pads a number to at least two digits (100 stays "100"), "{0:#,0}" groups by
// three, "{0,5}" right-aligns in five characters ("{0,-5}" left); "{{" and "}}" are literal
// braces. A placeholder whose index has no argument, a stray brace or a format it does not know is
// a FormatError. A text without placeholders formats to itself whatever the arguments. Stateless.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument: an integer, a real number or a text.
class FormatArg {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : m_Value(static_cast<int64_t>(v)) {}
    FormatArg(double v) : m_Value(v) {}
    FormatArg(float v) : m_Value(static_cast<double>(v)) {}
    FormatArg(std::string v) : m_Value(std::move(v)) {}
    FormatArg(const char* v) : m_Value(std::string(v)) {}
    FormatArg(bool v) : m_Value(std::string(v ? "True" : "False")) {}

    std::string Format(std::string_view format) const;   // the argument's text for one placeholder's format

private:
    std::variant<int64_t, double, std::string> m_Value;
};

class CompositeFormat {
public:
    static std::string Format(std::string_view text, const std::vector<FormatArg>& args);   // throws FormatError
};
