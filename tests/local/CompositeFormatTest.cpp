/*
 * Runs two tables of templates through CompositeFormat::Format: the first compares the returned
 * text, the second needs a FormatError. A failing row prints its template.
 */
#include <gtest/gtest.h>

#include "src/local/CompositeFormat.h"

namespace {

struct FormatCase {
    const char* text;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(CompositeFormat, FormatsPlaceholders) {
    // Zeros set a least digit count that leaves out the sign: 7 under 000 gives 007, 100 under 00
    // stays 100, -5 gives -05. A half rounds away from zero, so 2.25 under 0.0 gives 2.3.
    const FormatCase cases[] = {
        {"{0}", {42}, "42"},
        {"{0} and {1}", {"a", "b"}, "a and b"},
        {"{1}{0}{1}", {1, 2}, "212"},
        {"{0:00}'{1:00}''", {3, 7}, "03'07''"},
        {"{0:00}", {100}, "100"},
        {"{0:00}", {-5}, "-05"},
        {"{0:000}", {7}, "007"},
        {"{0:000000}", {1234}, "001234"},
        {"{0:#,0}", {1234567}, "1,234,567"},
        {"{0:N0}", {int64_t(-1000)}, "-1,000"},
        {"{0:D3}", {5}, "005"},
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:00}", {"text ignores formats"}, "text ignores formats"},
        {"{0,4}|{1,-3}|", {5, "a"}, "   5|a  |"},
        {"{{0}} is {0}", {9}, "{0} is 9"},
        {"no placeholders", {}, "no placeholders"},
        {"no placeholders", {1, 2}, "no placeholders"},
        {"{0 }", {8}, "8"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompositeFormat::Format(c.text, c.args), c.expected) << c.text;
}

TEST(CompositeFormat, MalformedTextsAndMissingArgumentsAreErrors) {
    // Indexes start at zero, so {1} with one argument is out of range. The expected field is not
    // read here.
    const FormatCase cases[] = {
        {"{1}", {1}, ""},         {"{0}", {}, ""},          {"a } b", {1}, ""},      {"a { b", {1}, ""},
        {"{x}", {1}, ""},         {"{}", {1}, ""},          {"{0:Q}", {1}, ""},      {"{0,}", {1}, ""},
        {"{0:D}", {1.5}, ""},  {"{ 0}", {1}, ""},
    };
    for (const auto& c : cases) EXPECT_THROW(CompositeFormat::Format(c.text, c.args), FormatError) << c.text;
}

}  // namespace
