// Checks of the localisation table content/strings/String.json against the rest of the game:
// its layout, the composite-format texts, the keys that the data tables name, the keys that the
// screens' code asks for (with the number of arguments each call passes), the keys that view
// layouts bind with UILocalText, and the UI label keys that docs/strings.md promises.
//
// The checks read the source tree (SHARDLANDS_SOURCE_DIR), not the packed resource, so a broken
// text is reported by key and language before the packer ever sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The table's columns, in the order of the Language enumeration.
constexpr std::array<const char*, 17> kLanguages = {"Kr", "En", "Jp", "Cn", "Tw", "Vn", "Th", "Ru", "Id",
                                                    "It", "Pt", "Tr", "Hi", "De", "My", "Es", "Fr"};

// SHARDLANDS_SOURCE_DIR must be defined when this file is compiled. Every path the tests read is
// built from it, so the working directory of the run does not matter.
fs::path SourceDir() { return fs::path(SHARDLANDS_SOURCE_DIR); }
fs::path StringTablePath() { return SourceDir() / "content" / "strings" / "String.json"; }

// Binary mode keeps the bytes as stored, so a carriage return in a file reaches the checks. A file
// that cannot be opened gives nullopt, while an empty one gives an empty string; callers rely on
// that difference to tell "missing" from "bad content".
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---------------------------------------------------------------------------------------------
// Composite format: "{0}", "{1,5}", "{0:00}" are placeholders; "{{" and "}}" are literal braces;
// any other brace is an error (the game's formatter then logs and shows nothing).

struct FormatInfo {
    // When this turns false, `error` holds the reason and `indices` may hold only the placeholders
    // read before the fault, so callers test it before using the set.
    bool ok = true;
    std::string error;
    std::set<int> indices;   // distinct placeholder indices
};

// Walks the text once from left to right, jumping over each placeholder and each doubled brace as
// a unit. In "{{{0}}}" the first two characters are an escape, positions 2 to 4 are placeholder 0,
// and the last two are an escape again, so the result is ok with {0}.
FormatInfo ParseComposite(std::string_view text) {
    FormatInfo info;
    // Returns a copy of `info`, so each error can leave the parser in one statement. The first
    // error ends the parse.
    auto fail = [&info](std::string why) {
        info.ok = false;
        info.error = std::move(why);
        return info;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The closing brace of a placeholder never gets here, because `i` has been moved onto it
        // and the loop steps past it. A '}' seen at this point must be half of "}}".
        if (c == '}') {
            if (i + 1 < text.size() && text[i + 1] == '}') { ++i; continue; }
            return fail("stray '}' at " + std::to_string(i));
        }
        if (c != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') { ++i; continue; }
        size_t j = i + 1;
        size_t digitsStart = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j == digitsStart) return fail("'{' without an index at " + std::to_string(i));
        // At most six digits go to std::stoi, so the index always fits an int and a long run of
        // digits becomes a reported error instead of an exception.
        if (j - digitsStart > 6) return fail("placeholder index too long at " + std::to_string(i));
        int index = std::stoi(std::string(text.substr(digitsStart, j - digitsStart)));
        // The first '}' after the digits ends the placeholder. In "{0{1}}" that leaves "{1" as the
        // rest, which the nested-brace check below refuses.
        size_t close = text.find('}', j);
        if (close == std::string_view::npos) return fail("unclosed '{' at " + std::to_string(i));
        std::string_view rest = text.substr(j, close - j);   // ",align" and/or ":format"
        if (rest.find('{') != std::string_view::npos) return fail("'{' inside a placeholder at " + std::to_string(i));
        // "{0,5}" and "{0:00}" pass, with only the first character of the rest being checked;
        // "{0x}" fails here because 'x' starts neither an alignment nor a format.
        if (!rest.empty() && rest[0] != ',' && rest[0] != ':')
            return fail("unexpected text after the index at " + std::to_string(j));
        // A set, so "{1} of {0}, again {0}" gives two indices. The comparison with a call's
        // argument count needs distinct ones.
        info.indices.insert(index);
        i = close;
    }
    return info;
}

// Placeholders must be {0}..{n-1} with none missing.
bool HasNoGaps(const std::set<int>& indices) {
    // Works because std::set iterates in ascending order. For {0, 2} the second step expects 1,
    // meets 2 and returns false; {1} fails at the first step. An empty set has no gaps.
    int expected = 0;
    for (int index : indices)
        if (index != expected++) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Scanner of the game's code: every UtilLocal::Get(<digits>[, args...]) call with the number of
// arguments after the key, counted at the top level of the call. A single braced list after the
// key ({a, b}) counts its elements. Keys that are not literal digits (table fields) are skipped.

struct KeyUse {
    int key = 0;
    int args = 0;
    std::string where;   // "file:line"
};

// `where` is left out on purpose of equality, which lets the scanner tests write "" for it and
// compare only what was found.
bool operator==(const KeyUse& a, const KeyUse& b) { return a.key == b.key && a.args == b.args; }
// googletest uses this operator to print a KeyUse when a comparison of lists fails.
std::ostream& operator<<(std::ostream& out, const KeyUse& use) {
    return out << "{" << use.key << ", " << use.args << " args}";
}

// Comments and the insides of string and character literals become spaces (newlines kept, so
// line numbers stay right); the quotes stay, so argument counting still sees one item per literal.
std::string BlankCommentsAndLiterals(std::string_view source) {
    // The copy keeps the length of the source, with characters overwritten in place, so an offset
    // in the result is the same offset in the file. Literals and comments are recognised in one
    // pass, so a "//" inside a string does not start a comment, nor does a quote inside a comment
    // start a string.
    std::string out(source);
    // The check against out.size() is needed: a backslash as the very last character moves the
    // caller's end position beyond the text.
    auto blank = [&out](size_t from, size_t to) {
        for (size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i];
        // Tells the separator in 1'000 from the start of a character literal. Without it, the text
        // after the separator would be blanked, perhaps with the commas and brackets that
        // CountItems needs.
        bool wordBefore = i > 0 && (std::isalnum(static_cast<unsigned char>(out[i - 1])) || out[i - 1] == '_');
        if (c == '"' && i > 0 && out[i - 1] == 'R') {   // raw string R"delim( ... )delim"
            size_t open = out.find('(', i);
            if (open == std::string::npos) break;
            // The terminator includes the delimiter. For R"x(a, ")b)x" it is )x" and so the quote
            // and the bracket in the middle do not end the literal.
            std::string close = ")" + out.substr(i + 1, open - i - 1) + "\"";
            size_t end = out.find(close, open);
            end = end == std::string::npos ? out.size() : end;
            blank(open + 1, end);
            // Leaves `i` on the closing quote, so that the loop goes on after it and does not take
            // that quote for the start of another string.
            i = end + close.size() - 1;
        } else if (c == '"' || (c == '\'' && !wordBefore)) {   // a ' after a digit separates digits
            // An escaped character is stepped over, so \" does not end the string. A newline does
            // end it, which limits an unclosed quote to its own line.
            size_t j = i + 1;
            for (; j < out.size() && out[j] != c && out[j] != '\n'; ++j)
                if (out[j] == '\\') ++j;
            blank(i + 1, j);
            i = j;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            size_t end = out.find('\n', i);
            end = end == std::string::npos ? out.size() : end;
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            blank(i, end);
            i = end - 1;
        }
    }
    return out;
}

// From `pos` (just after an opening bracket), counts the top-level comma-separated items up to
// the matching closing bracket, in text whose literals have been blanked. Returns the count and sets `end` to the closing bracket.
int CountItems(std::string_view text, size_t pos, size_t& end) {
    // Only commas at depth 0 separate items, so Join(a, b) or v[1, 2] counts as one. `any` tells
    // an empty list, which has 0 items, from a list with one item and no comma.
    int depth = 0;
    int commas = 0;
    bool any = false;
    for (size_t i = pos; i < text.size(); ++i) {
        char c = text[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            // A closing bracket at depth 0 belongs to the caller's opening one. The kind of
            // bracket is not compared; the text is taken to be balanced.
            if (depth == 0) {
                end = i;
                return any ? commas + 1 : 0;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
        if (!std::isspace(static_cast<unsigned char>(c))) any = true;
    }
    // With no closing bracket, `end` becomes the text size, which is a position no real bracket
    // can have.
    end = text.size();
    return any ? commas + 1 : 0;
}

// Finds calls in the blanked text and reads each key by hand. A call that does not begin with a
// plain number is passed over silently, so those keys have to be covered by other tests, such as
// the one over the data tables.
std::vector<KeyUse> ScanCodeForKeys(std::string_view rawSource, const std::string& fileName) {
    static constexpr std::string_view kCall = "UtilLocal::Get";
    std::string source = BlankCommentsAndLiterals(rawSource);
    std::vector<KeyUse> uses;
    // The search resumes one character further on, not after the whole call, so a call nested in
    // the arguments is found as well. Get(2031, Get(1008) + ...), written with the full name,
    // gives 2031 with one argument and then 1008 with none.
    for (size_t at = source.find(kCall); at != std::string::npos; at = source.find(kCall, at + 1)) {
        size_t i = at + kCall.size();
        if (i < source.size() && (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_'))
            continue;   // UtilLocal::GetSomethingElse
        while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i]))) ++i;
        if (i >= source.size() || source[i] != '(') continue;
        ++i;
        while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i]))) ++i;
        size_t digits = i;
        while (i < source.size() && std::isdigit(static_cast<unsigned char>(source[i]))) ++i;
        if (i == digits) continue;   // a key from a variable or a table field
        size_t afterDigits = i;
        while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i]))) ++i;
        // The number must be the whole first argument. In 1000 + id the next character is '+', so
        // 1000 is not reported as a key.
        if (i < source.size() && source[i] != ',' && source[i] != ')') continue;   // 1000 + id, ...
        KeyUse use;
        use.key = std::stoi(std::string(source.substr(digits, afterDigits - digits)));
        // Counts the newlines before the call and adds one, because lines are numbered from 1.
        // This holds for the original file since blanking leaves its newlines in place.
        use.where = fileName + ":" + std::to_string(1 + std::count(source.begin(), source.begin() + at, '\n'));
        // If the text stops right after the digits, `i` equals the size; std::string then yields a
        // null character here, and the use is recorded with no arguments.
        if (source[i] == ',') {
            size_t end = 0;
            use.args = CountItems(source, i + 1, end);
            // A single braced list is the argument list itself.
            size_t first = source.find_first_not_of(" \t\r\n", i + 1);
            // For (1002, {cost, name}) the outer count is 1 and the list inside has 2, so 2 is
            // kept. For (1002, {a}, b) the outer count is already 2 and the braces are one
            // argument among others.
            if (use.args == 1 && first != std::string::npos && source[first] == '{') {
                size_t listEnd = 0;
                size_t count = CountItems(source, first + 1, listEnd);
                size_t afterList = source.find_first_not_of(" \t\r\n", listEnd + 1);
                // The list counts as the arguments only if the call closes directly after it. When
                // anything else follows the closing brace, it is part of a larger expression and
                // the count stays 1.
                if (afterList == end) use.args = static_cast<int>(count);
            }
        }
        uses.push_back(use);
    }
    return uses;
}

// View layouts and scenes: every component {"type": "UILocalText", "id": <key>}. Such a text is
// written without arguments.
void ScanLayoutForKeys(const json& node, const std::string& fileName, std::vector<KeyUse>& uses) {
    // Recurses through every member and element, so the component is found at any depth and under
    // any member name. Results are added to `uses`, which lets one vector gather several files;
    // `args` stays 0.
    if (node.is_object()) {
        auto type = node.find("type");
        auto id = node.find("id");
        if (type != node.end() && type->is_string() && *type == "UILocalText") {
            KeyUse use;
            use.key = id != node.end() && id->is_number_integer() ? id->get<int>() : 1;   // the component's default
            use.where = fileName;
            uses.push_back(use);
        }
        for (const auto& [name, value] : node.items()) ScanLayoutForKeys(value, fileName, uses);
    } else if (node.is_array()) {
        for (const auto& value : node) ScanLayoutForKeys(value, fileName, uses);
    }
}

// ---------------------------------------------------------------------------------------------
// The table, loaded once.

struct StringTable {
    // True once the file has been parsed, even if the top level is not an array. REQUIRE_TABLE
    // checks that separately.
    bool loaded = false;
    std::string error;
    json rows;
    // The pointers aim into `rows`, so `rows` must not be changed after this map is filled.
    std::map<int, const json*> byKey;   // first row of each key
};

// The table is read on first use and then shared, read-only, by all tests in the process. A
// failure is stored in `error` instead of being raised here, because the ASSERT macros can only be
// used in functions returning void.
const StringTable& Table() {
    static const StringTable table = [] {
        StringTable t;
        auto text = ReadFile(StringTablePath());
        if (!text) {
            t.error = "cannot read " + StringTablePath().string();
            return t;
        }
        try {
            t.rows = json::parse(*text);
        } catch (const json::exception& e) {
            t.error = std::string("String.json is not valid JSON: ") + e.what();
            return t;
        }
        t.loaded = true;
        // Rows without an integer Idx are left out of the map, and for a repeated key emplace
        // keeps the first row. Neither is an error at this point; the test of the table's layout
        // reports both from `rows`.
        if (t.rows.is_array())
            for (const auto& row : t.rows)
                if (row.is_object() && row.contains("Idx") && row["Idx"].is_number_integer())
                    t.byKey.emplace(row["Idx"].get<int>(), &row);
        return t;
    }();
    return table;
}

// A missing column, a value that is not a string and an empty text all come back as an empty
// string, so callers need one check for the three.
std::string Text(const json& row, const char* language) {
    auto it = row.find(language);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A macro and not a function, because ASSERT_TRUE has to return from the test itself and `table`
// has to be declared in the test's scope.
#define REQUIRE_TABLE()                                      \
    const StringTable& table = Table();                     \
    ASSERT_TRUE(table.loaded) << table.error;               \
    ASSERT_TRUE(table.rows.is_array()) << "String.json must be one array of texts"

// Every use must find a key with Korean and English texts, and every language of it must carry
// exactly as many distinct placeholders as the caller passes arguments.
void ExpectUsesAreCovered(const StringTable& table, const std::vector<KeyUse>& uses) {
    // Uses non-fatal failures throughout, so one run lists every bad use. The `continue` after a
    // missing key is needed because there is no row to look at.
    for (const KeyUse& use : uses) {
        auto it = table.byKey.find(use.key);
        if (it == table.byKey.end()) {
            ADD_FAILURE() << "key " << use.key << " used at " << use.where << " is not in String.json";
            continue;
        }
        const json& row = *it->second;
        for (const char* language : {"Kr", "En"})
            EXPECT_FALSE(Text(row, language).empty())
                << "key " << use.key << " used at " << use.where << " has no " << language << " text";
        std::string mismatches;   // one failure per call, naming every language that differs
        for (const char* language : kLanguages) {
            FormatInfo info = ParseComposite(Text(row, language));
            if (!info.ok) continue;   // reported by the format test
            // Compares counts, not index values. With one argument passed, "{0} coins" agrees,
            // while a column with no placeholder adds " De=0" to the message. An empty text counts
            // as 0, so a missing translation shows up here only for calls that pass arguments.
            if (static_cast<int>(info.indices.size()) != use.args)
                mismatches += std::string(" ") + language + "=" + std::to_string(info.indices.size());
        }
        EXPECT_TRUE(mismatches.empty()) << "key " << use.key << ": " << use.where << " passes " << use.args
                                        << " arguments, but the placeholders are" << mismatches;
    }
}

// Extensions are matched exactly, dot included. A root that does not exist gives an empty list and
// no failure.
std::vector<fs::path> FilesUnder(const fs::path& root, std::initializer_list<std::string_view> extensions) {
    std::vector<fs::path> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the failures come out in the same
    // order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// ---------------------------------------------------------------------------------------------
// The helpers themselves.

TEST(CompositeFormat, ReadsPlaceholdersAndEscapes) {
    struct Case {
        std::string_view text;
        bool ok;
        std::set<int> indices;
    };
    // The plain apostrophes in the time example are ordinary text to the parser. The failing cases
    // cover both loose braces, a missing or spaced index, an unclosed placeholder and one nested
    // in another.
    const Case cases[] = {
        {"Plain text", true, {}},
        {"{0} coins", true, {0}},
        {"{1} of {0}, again {0}", true, {0, 1}},
        {"Time {0:00}'{1:00}''", true, {0, 1}},
        {"{0,5}|", true, {0}},
        {"{{literal}} braces", true, {}},
        {"{{{0}}}", true, {0}},
        {"{", false, {}},
        {"}", false, {}},
        {"{x}", false, {}},
        {"{0", false, {}},
        {"{ 0}", false, {}},
        {"{0x}", false, {}},
        {"a } b", false, {}},
        {"{0{1}}", false, {}},
    };
    for (const Case& c : cases) {
        FormatInfo info = ParseComposite(c.text);
        EXPECT_EQ(info.ok, c.ok) << c.text << ": " << info.error;
        // On a failed parse the set may be half filled, so it is compared only for texts that
        // should be valid.
        if (c.ok) {
            EXPECT_EQ(info.indices, c.indices) << c.text;
        }
    }
}

TEST(CompositeFormat, PlaceholdersWithoutGaps) {
    EXPECT_TRUE(HasNoGaps({}));
    EXPECT_TRUE(HasNoGaps({0}));
    EXPECT_TRUE(HasNoGaps({0, 1, 2}));
    EXPECT_FALSE(HasNoGaps({1}));
    // Reaching 2 after 0 is refused although two placeholders exist: the check is about which
    // indices occur, not how many.
    EXPECT_FALSE(HasNoGaps({0, 2}));
}

TEST(StringKeyScanner, FindsLiteralKeysAndCountsTheirArguments) {
    struct Case {
        std::string_view source;
        std::vector<KeyUse> expected;
    };
    // The key 9 case holds three top-level commas after the key, hence 4 arguments; those in
    // Join(a, b), in the string and in v[1, 2] do not count. In the last case GetText is refused
    // by the character after "Get", while the call spread over several lines is still found.
    const Case cases[] = {
        {"label->SetText(UtilLocal::Get(1042));", {{1042, 0, ""}}},
        {"UtilLocal::Get( 1029 , std::to_string(price))", {{1029, 1, ""}}},
        {"UtilLocal::Get(2031, UtilLocal::Get(1008) + \" \" + UtilString::GetComma(coin))",
         {{2031, 1, ""}, {1008, 0, ""}}},
        {"UtilLocal::Get(9, Join(a, b), \"x, (y\", 'c', v[1, 2])", {{9, 4, ""}}},
        {"UtilLocal::Get(1002, {std::to_string(cost), name})", {{1002, 2, ""}}},
        {"UtilLocal::Get(1002, {a}, b)", {{1002, 2, ""}}},
        {"UtilLocal::Get(1048, [&] { return Num(a, b); }())", {{1048, 1, ""}}},
        {"UtilLocal::Get(land.landName); UtilLocal::Get(1000 + id);", {}},
        {"// UtilLocal::Get(1055)\n/* UtilLocal::Get(1056, x) */ UtilLocal::Get(2036)", {{2036, 0, ""}}},
        {"auto s = \"UtilLocal::Get(7)\"; UtilLocal::Get(8, R\"x(a, \")b)x\", 1'000)", {{8, 2, ""}}},
        {"UtilLocal::GetText(12); UtilLocal::Get\n(\n  1050\n)", {{1050, 0, ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScanCodeForKeys(c.source, "fixture"), c.expected) << c.source;
}

TEST(StringKeyScanner, ReportsTheLineOfEachCall) {
    auto uses = ScanCodeForKeys("int a;\n/* two\nlines */\nUtilLocal::Get(1050);\n", "Lobby.cpp");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].where, "Lobby.cpp:4");
}

TEST(StringKeyScanner, FindsUILocalTextComponentsInLayouts) {
    json layout = json::parse(R"({
        "name": "Popup", "components": [{"type": "Image"}, {"type": "UILocalText", "id": 1504}],
        "children": [
            {"name": "Title", "components": [{"type": "UILocalText", "id": 1513}]},
            {"name": "Other", "components": [{"type": "Text", "id": 77}]},
            {"name": "Unset", "components": [{"type": "UILocalText"}]}
        ]})");
    std::vector<KeyUse> uses;
    ScanLayoutForKeys(layout, "Layouts/Popup", uses);
    // nlohmann::json's default object iterates its members in name order, so "children" comes
    // before "components" and the keys do not arrive as written. Sorting frees the expectation
    // from that order.
    std::sort(uses.begin(), uses.end(), [](const KeyUse& a, const KeyUse& b) { return a.key < b.key; });
    EXPECT_EQ(uses, (std::vector<KeyUse>{{1, 0, ""}, {1504, 0, ""}, {1513, 0, ""}}));
}

// ---------------------------------------------------------------------------------------------
// The table.

TEST(StringTable, IsAnArrayOfTextsWithEveryLanguage) {
    REQUIRE_TABLE();
    // Duplicates are looked for in the raw rows, because `byKey` holds one row per key and would
    // hide them.
    std::set<int> seen;
    std::set<std::string> allowed(kLanguages.begin(), kLanguages.end());
    allowed.insert("Idx");
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const json& row = table.rows[i];
        // These two checks are fatal since the lines after them read Idx from the row. A missing
        // text further down is not, so all gaps of a row are listed together.
        ASSERT_TRUE(row.is_object()) << "element " << i << " is not an object";
        ASSERT_TRUE(row.contains("Idx") && row["Idx"].is_number_integer()) << "element " << i << " has no integer Idx";
        int key = row["Idx"].get<int>();
        EXPECT_TRUE(seen.insert(key).second) << "key " << key << " appears twice";
        for (const char* language : kLanguages) {
            auto it = row.find(language);
            if (it == row.end() || !it->is_string() || it->get<std::string>().empty())
                ADD_FAILURE() << "key " << key << " has no " << language << " text";
        }
        for (const auto& [name, value] : row.items())
            EXPECT_TRUE(allowed.count(name)) << "key " << key << " has an unknown member \"" << name << "\"";
    }
}

TEST(StringTable, TextsAreWellFormedAndKeepTheirPlaceholdersInEveryLanguage) {
    REQUIRE_TABLE();
    for (const auto& [key, rowPtr] : table.byKey) {
        const json& row = *rowPtr;
        // Korean is the reference for the placeholder sets. Since sets are compared, a translation
        // may use the same placeholders in another order or more often.
        FormatInfo korean = ParseComposite(Text(row, "Kr"));
        for (const char* language : kLanguages) {
            std::string text = Text(row, language);
            FormatInfo info = ParseComposite(text);
            EXPECT_TRUE(info.ok) << "key " << key << " (" << language << "): " << info.error << " in \"" << text << "\"";
            if (!info.ok) continue;
            EXPECT_TRUE(HasNoGaps(info.indices)) << "key " << key << " (" << language << ") skips a placeholder";
            // When the Korean text itself is malformed its set cannot be trusted as a reference,
            // and the fault has its own failure, so the comparison is dropped for that key.
            if (korean.ok) {
                EXPECT_EQ(info.indices, korean.indices)
                    << "key " << key << ": " << language << " has other placeholders than Kr";
            }
            // Tabs and carriage returns are refused, but a newline is allowed in a text.
            EXPECT_EQ(text.find_first_of("\t\r"), std::string::npos) << "key " << key << " (" << language << ")";
            EXPECT_FALSE(text.front() == ' ' || text.back() == ' ')
                << "key " << key << " (" << language << ") starts or ends with a space";
        }
    }
}

// A column holding another language's text (an English line pasted into the Thai column, Simplified
// characters in the Traditional one) is the commonest translation slip; the scripts tell them apart.
std::vector<char32_t> DecodeUtf8(std::string_view text) {
    // Returns the code points of the text, or an empty list if a byte sequence is malformed. An
    // empty text gives the same result, so a caller that cares must test for that first.
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the sequence: 0 for a byte that cannot
        // start one, such as a stray continuation byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return {};   // not UTF-8
        // The mask keeps the payload bits of the first byte. For E5 B8 81 the length is 3, the
        // mask 0x0F leaves 5, adding 0x38 gives 0x178 and adding 0x01 gives 0x5E01.
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return {};
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

TEST(StringTable, TextsAreWrittenInTheScriptOfTheirLanguage) {
    REQUIRE_TABLE();
    struct Script {
        const char* language;
        char32_t first, last;   // the block that every text of the column must use
        const char* name;
    };
    // Languages without an entry, such as the Latin-script ones and Jp, get only the UTF-8 check.
    // Cn and Tw share one block, so they are told apart by the character lists further down.
    const Script scripts[] = {
        {"Kr", 0xAC00, 0xD7A3, "Hangul"},      {"Th", 0x0E00, 0x0E7F, "Thai"},
        {"Hi", 0x0900, 0x097F, "Devanagari"},  {"Ru", 0x0400, 0x04FF, "Cyrillic"},
        {"Cn", 0x4E00, 0x9FFF, "CJK"},         {"Tw", 0x4E00, 0x9FFF, "CJK"},
    };
    for (const auto& [key, rowPtr] : table.byKey) {
        for (const char* language : kLanguages) {
            std::string text = Text(*rowPtr, language);
            EXPECT_TRUE(text.empty() || !DecodeUtf8(text).empty())
                << "key " << key << " (" << language << ") is not UTF-8 text";
        }
        for (const Script& script : scripts) {
            auto codes = DecodeUtf8(Text(*rowPtr, script.language));
            // One character of the block is enough, so digits, names and Latin words may be mixed
            // in. A text made only of digits or Latin letters fails.
            bool found = std::any_of(codes.begin(), codes.end(),
                                     [&](char32_t c) { return c >= script.first && c <= script.last; });
            EXPECT_TRUE(found) << "key " << key << " (" << script.language << ") has no " << script.name << " letters";
        }
        // Characters that exist only in one of the two Chinese scripts, in words this game uses.
        const std::string_view simplifiedOnly[] = {"币", "关", "戏", "载", "开", "说", "这", "个", "们", "动", "频", "奖"};
        const std::string_view traditionalOnly[] = {"幣", "關", "戲", "載", "開", "說", "這", "個", "們", "動", "頻", "獎"};
        std::string cn = Text(*rowPtr, "Cn");
        std::string tw = Text(*rowPtr, "Tw");
        // A byte search is enough here: in valid UTF-8 the encoding of one character cannot match
        // from the middle of another.
        for (std::string_view c : traditionalOnly)
            EXPECT_EQ(cn.find(c), std::string::npos) << "key " << key << ": Traditional " << c << " in the Cn column";
        for (std::string_view c : simplifiedOnly)
            EXPECT_EQ(tw.find(c), std::string::npos) << "key " << key << ": Simplified " << c << " in the Tw column";
    }
}

// Keys named by the data tables. Those texts are shown without arguments.
struct TableField {
    const char* file;    // under content/tables
    const char* field;   // integer text key of each record
    // If true, a key of 0 is skipped as "no text"; if false, 0 is looked up like any other key and
    // fails unless the table has it.
    bool zeroMeansNone;
};

// Gives googletest a readable form of the parameter for its messages; it finds the function
// through the type's namespace.
void PrintTo(const TableField& field, std::ostream* out) { *out << field.file << " " << field.field; }

class StringTableDataKeys : public ::testing::TestWithParam<TableField> {};

TEST_P(StringTableDataKeys, HaveKoreanAndEnglishTexts) {
    const TableField& param = GetParam();
    fs::path path = SourceDir() / "content" / "tables" / param.file;
    auto text = ReadFile(path);
    // Comes before REQUIRE_TABLE, so a data table that does not exist skips its test even when
    // String.json cannot be read.
    if (!text) GTEST_SKIP() << path.string() << " does not exist yet";
    REQUIRE_TABLE();
    json records;
    try {
        records = json::parse(*text);
    } catch (const json::exception& e) {
        FAIL() << param.file << " is not valid JSON: " << e.what();
    }
    ASSERT_TRUE(records.is_array()) << param.file << " must be one array of records";
    std::vector<KeyUse> uses;
    for (size_t i = 0; i < records.size(); ++i) {
        const json& record = records[i];
        if (!record.is_object() || !record.contains(param.field)) continue;   // the loader's default is 0
        const json& value = record[param.field];
        ASSERT_TRUE(value.is_number_integer()) << param.file << " record " << i << ": " << param.field << " is not an integer";
        int key = value.get<int>();
        if (key == 0 && param.zeroMeansNone) continue;
        // Builds a use with 0 arguments, so a text with any placeholder fails as well. The record
        // number and field go into `where` and lead the reader to the entry.
        uses.push_back({key, 0, std::string(param.file) + " record " + std::to_string(i) + " " + param.field});
    }
    ExpectUsesAreCovered(table, uses);
}

INSTANTIATE_TEST_SUITE_P(Tables, StringTableDataKeys,
                         ::testing::Values(TableField{"Land.json", "landName", false},
                                           TableField{"Land.json", "landDesc", false},
                                           TableField{"Bgm.json", "bgmString", false},
                                           TableField{"Stage.json", "scriptString", true}),
                         [](const auto& testCase) {
                             // googletest accepts only letters, digits and underscores in these
                             // names, and they must be unique. "Land.json" with "landName" becomes
                             // Land_landName; the field is needed because Land.json appears twice.
                             std::string name = testCase.param.file;
                             name = name.substr(0, name.find('.')) + "_" + testCase.param.field;
                             return name;
                         });

TEST(StringTable, CoversEveryKeyTheCodeAsksFor) {
    REQUIRE_TABLE();
    std::vector<KeyUse> uses;
    // The code and the layouts are gathered into one list before anything is checked, so both go
    // through the same coverage rules.
    for (const fs::path& file : FilesUnder(SourceDir() / "src", {".h", ".cpp"})) {
        auto text = ReadFile(file);
        ASSERT_TRUE(text) << file;
        auto found = ScanCodeForKeys(*text, fs::relative(file, SourceDir()).string());
        uses.insert(uses.end(), found.begin(), found.end());
    }
    for (const fs::path& file : FilesUnder(SourceDir() / "content" / "resources", {".json"})) {
        auto text = ReadFile(file);
        ASSERT_TRUE(text) << file;
        // The last argument turns exceptions off, so bad JSON gives a discarded value that can be
        // skipped without ending the test.
        json layout = json::parse(*text, nullptr, false);
        if (layout.is_discarded()) continue;   // not ours to judge here; other checks read these files
        ScanLayoutForKeys(layout, fs::relative(file, SourceDir()).string(), uses);
    }
    ExpectUsesAreCovered(table, uses);
}

// The screens are being written against these keys and argument counts; the code scan above
// takes over once every caller exists, but the texts must be there first.
TEST(StringTable, HasTheKeysTheScreensAreBuiltOn) {
    REQUIRE_TABLE();
    // The third member fills `where`, so the purpose written here appears in the failure after
    // "used at". An entry such as {1029, 1, ...} demands exactly one distinct placeholder in each
    // language.
    const std::vector<KeyUse> fixedKeys = {
        {1002, 1, "stage decoration card: opening price"},
        {1008, 0, "coin word of reward toasts"},
        {1009, 0, "tutorial message, first stages"},
        {1010, 0, "tutorial message, third stage"},
        {1020, 0, "praise"}, {1021, 0, "praise"}, {1022, 0, "praise"}, {1023, 0, "praise"},
        {1024, 0, "praise"}, {1025, 0, "praise"}, {1026, 0, "praise"}, {1027, 0, "praise"},
        {1028, 0, "open next stage popup"}, {1029, 1, "open next stage popup: price"},
        {1030, 0, "ad-coin popup"}, {1031, 1, "ad-coin popup: amount"},
        {1033, 0, "replay popup"}, {1034, 0, "replay popup"},
        {1040, 0, "next land popup"}, {1041, 0, "next land popup"},
        {1042, 0, "OK"}, {1043, 0, "Cancel"},
        {1048, 1, "locked decoration stage: stage number"}, {1049, 0, "locked decoration stage"},
        {1050, 0, "no next stage toast"}, {1055, 0, "review request"},
        {1056, 0, "reminder title"}, {2036, 0, "reminder message"},
        {2001, 0, "no network"}, {2002, 0, "video without reward"}, {2003, 0, "no fill"}, {2004, 0, "loading"},
        {2009, 0, "update offer"},
        {2013, 0, "cloud save"}, {2014, 0, "cloud load"}, {2015, 0, "saved"}, {2016, 0, "save failed"},
        {2017, 0, "loaded"}, {2018, 0, "nothing to load"}, {2019, 1, "cloud load: save date"},
        {2020, 0, "cloud save"}, {2026, 0, "sign-in failed"},
        {2031, 1, "coin reward toast"}, {2034, 0, "attendance next visit"},
    };
    ExpectUsesAreCovered(table, fixedKeys);
}

// docs/strings.md lists the UI label keys as "| key | English text | where |" rows under the
// heading "## UI label keys"; the table
// must hold each of them with that English text, so that screen builders can trust the page.
TEST(StringTable, MatchesTheLabelKeysOfTheDocs) {
    REQUIRE_TABLE();
    fs::path docsPath = SourceDir() / "docs" / "strings.md";
    auto docs = ReadFile(docsPath);
    ASSERT_TRUE(docs) << "cannot read " << docsPath.string();
    std::istringstream lines(*docs);
    std::string line;
    std::set<int> documented;
    bool inLabels = false;   // the rows of the "## UI label keys" section
    while (std::getline(lines, line)) {
        // rfind with position 0 tests for a prefix. Each "## " heading switches the section on or
        // off; a "### " heading does not match, so it leaves the state as it was.
        if (line.rfind("## ", 0) == 0) inLabels = line.rfind("## UI label keys", 0) == 0;
        if (!inLabels || line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        std::string cell;
        // Dropping the leading bar avoids an empty first cell. A row | 1501 | "Play" | menu |
        // gives the cells 1501, "Play" and menu once trimmed.
        std::istringstream parts(line.substr(1));
        while (std::getline(parts, cell, '|')) {
            // For a cell of spaces find_first_not_of returns npos and the whole cell is erased;
            // the next line then computes npos + 1, which is 0, and erases nothing more.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        // Skips the header and separator rows, whose first cell is not a number.
        if (cells.empty() || cells[0].empty() || !std::all_of(cells[0].begin(), cells[0].end(), ::isdigit)) continue;
        ASSERT_GE(cells.size(), 3u) << line;
        int key = std::stoi(cells[0]);
        std::string english = cells[1];
        // The quotes around the English text are optional in the page. The size check keeps a
        // single quote character from being taken as both the opening and the closing one.
        if (english.size() >= 2 && english.front() == '"' && english.back() == '"') english = english.substr(1, english.size() - 2);
        // Recorded before the lookup, so the set holds what the page lists whether or not the
        // table agrees.
        documented.insert(key);
        EXPECT_TRUE(key >= 1500 && key <= 1599) << "label key " << key << " lies outside 1500-1599";
        auto it = table.byKey.find(key);
        if (it == table.byKey.end()) {
            ADD_FAILURE() << "label " << key << " of docs/strings.md is not in String.json";
            continue;
        }
        EXPECT_EQ(Text(*it->second, "En"), english) << "label " << key << " differs from docs/strings.md";
    }
    // Without this, a renamed heading or a changed row format would leave the loop with nothing to
    // check and no failure of its own.
    EXPECT_FALSE(documented.empty()) << "docs/strings.md lists no label keys";
    // The opposite direction: a key from 1500 to 1599 in the table must also be on the page. Other
    // keys are not expected there.
    for (const auto& [key, row] : table.byKey) {
        if (key >= 1500 && key <= 1599) {
            EXPECT_TRUE(documented.count(key))
                << "label " << key << " is in String.json but not documented in docs/strings.md";
        }
    }
}

}  // namespace
