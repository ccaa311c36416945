// shardlands-data: the game data's command-line tool.
//   shardlands-data encrypt FILE          the encrypted (Base64) text of FILE on stdout ("-" reads stdin)
//   shardlands-data decrypt FILE          the plain text of an encrypted FILE on stdout ("-" reads stdin)
//   shardlands-data pack IN.json OUT      checks that IN.json is a table that reads, then writes it encrypted to OUT
//   shardlands-data check TABLES [MODELS] checks the source tables (and the pictures in MODELS, if it has any)
// Exit status 0 on success, 1 when the input cannot be read, decrypted or checked, 2 for usage errors.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/JsonText.h"
#include "src/data/TBBgm.h"
#include "src/data/TBCard.h"
#include "src/data/TBCommon.h"
#include "src/data/TBLand.h"
#include "src/data/TBStage.h"
#include "src/data/TableCheck.h"
#include "src/data/TableJson.h"
#include "src/user/UtilCryption.h"

namespace {

constexpr const char* kUsage =
    "usage: shardlands-data encrypt FILE | decrypt FILE | pack IN.json OUT | check TABLES_DIR [MODEL2D_DIR]\n"
    "       FILE may be - for standard input\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

int Help() {
    std::cout << kUsage
              << "\nThe game's table tool: reads and writes the encrypted text resources of Shardlands.\n\n"
                 "  encrypt FILE       print FILE encrypted, as the game reads its tables\n"
                 "  decrypt FILE       print the text of an encrypted FILE\n"
                 "  pack IN.json OUT   check a table in JSON and write it encrypted to OUT\n"
                 "  check TABLES_DIR   check the tables of a folder against each other (and the\n"
                 "                     picture models of MODEL2D_DIR, when given)\n"
                 "  --help             print this help\n"
                 "  --version          print the version\n";
    return 0;
}

// The whole input, or nullopt with the reason in `why` (a folder opens as a stream on Linux and
// reads as nothing, so it is refused by name).
std::optional<std::string> ReadInput(const std::string& name, std::string& why) {
    std::ostringstream ss;
    if (name == "-") {
        ss << std::cin.rdbuf();
        return ss.str();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
        why = "it is a folder";
        return std::nullopt;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        why = "it cannot be opened";
        return std::nullopt;
    }
    ss << in.rdbuf();
    if (in.bad()) {
        why = "it cannot be read";
        return std::nullopt;
    }
    return ss.str();
}

// Whether a decrypted text is text at all: valid UTF-8 without control characters other than
// white space. A text encrypted with other key material decrypts to random bytes, which are not.
bool IsPlainText(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7f) return false;
            ++i;
            continue;
        }
        size_t n = 0;   // continuation bytes of this character
        if (c >= 0xc2 && c <= 0xdf) n = 1;
        else if (c >= 0xe0 && c <= 0xef) n = 2;
        else if (c >= 0xf0 && c <= 0xf4) n = 3;
        else return false;
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// Writes through a temporary file renamed over the target, so a failed build never leaves a
// half-written table behind.
bool WriteOutput(const std::filesystem::path& out, const std::string& text) {
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    const auto tmp = std::filesystem::path(out.string() + ".tmp");
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << text;
        f.flush();
        if (!f) return false;
    }
    std::filesystem::rename(tmp, out, ec);
    return !ec;
}

// The rows of a known table must read as the game reads them; other JSON must at least parse.
void ValidateTable(const std::filesystem::path& in, const std::string& text) {
    const std::string name = in.stem().string();
    if (name == TBStage::FileName) TableJson::ParseRows<TBStage>(text);
    else if (name == TBLand::FileName) TableJson::ParseRows<TBLand>(text);
    else if (name == TBCard::FileName) TableJson::ParseRows<TBCard>(text);
    else if (name == TBBgm::FileName) TableJson::ParseRows<TBBgm>(text);
    else if (name == TBCommon::FileName) TableJson::ParseRows<TBCommon>(text);
    else {
        const auto doc = engine::ParseJson(text);
        if (!doc.is_array()) throw TableFormatError("a table must be a JSON array");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") return Help();
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "shardlands-data " << SHARDLANDS_VERSION << "\n";
        return 0;
    }
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "encrypt" || command == "decrypt") {
        if (argc != 3) return Usage();
        std::string why;
        auto text = ReadInput(argv[2], why);
        if (!text) {
            std::cerr << "shardlands-data: cannot read " << argv[2] << ": " << why << "\n";
            return 1;
        }
        try {
            if (command == "decrypt" && text->empty()) throw std::runtime_error("it is empty, not an encrypted text");
            const std::string out = command == "encrypt" ? UtilCryption::Encrypt(*text) : UtilCryption::Decrypt(*text);
            if (command == "decrypt" && !IsPlainText(out))
                throw std::runtime_error("it does not decrypt to text (made with other key material, or not an encrypted text)");
            std::cout << out;
            std::cout.flush();
            return std::cout ? 0 : 1;
        } catch (const std::exception& e) {
            std::cerr << "shardlands-data: cannot " << command << " " << argv[2] << ": " << e.what() << "\n";
            return 1;
        }
    }
    if (command == "pack") {
        if (argc != 4) return Usage();
        std::string why;
        auto text = ReadInput(argv[2], why);
        if (!text) {
            std::cerr << "shardlands-data: cannot read " << argv[2] << ": " << why << "\n";
            return 1;
        }
        try {
            ValidateTable(argv[2], *text);
        } catch (const std::exception& e) {
            std::cerr << argv[2] << ": " << e.what() << "\n";
            return 1;
        }
        if (!WriteOutput(argv[3], UtilCryption::Encrypt(*text))) {
            std::cerr << "shardlands-data: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (command == "check") {
        if (argc != 3 && argc != 4) return Usage();
        const auto problems = TableCheck::Check(argv[2], argc == 4 ? std::filesystem::path(argv[3]) : std::filesystem::path());
        for (const auto& p : problems) std::cerr << p << "\n";
        if (problems.empty()) std::cout << "tables are sound\n";
        return problems.empty() ? 0 : 1;
    }
    return Usage();
}
