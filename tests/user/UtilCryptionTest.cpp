/*
 * Tests the text cipher, its Base64 and XOR helpers, and the file functions that read plain or
 * encrypted text. Encrypt pads with zero bytes to 16-byte blocks and returns Base64; Decrypt
 * undoes both and cuts trailing NULs. The cipher is checked against itself by round trips and
 * against a Python script run as a child process, which guards the format as well as the symmetry.
 * The file test works in its own temporary folder and counts logged errors.
 */
#include "src/user/UtilCryption.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "src/user/UtilFile.h"

namespace {

TEST(UtilCryptionTest, CiphertextIsWholeBlocksOfZeroPadding) {
    struct Case {
        size_t plainBytes;
        size_t base64Chars;
    };
    // Base64 turns 3 bytes into 4 characters, rounded up. One to 16 bytes fill one block, giving
    // 24 characters; 17 bytes need two blocks, 32 bytes, giving 44. A text of exactly 16 bytes
    // gets no extra padding block, and an empty text stays empty.
    for (const auto& c : {Case{0, 0}, Case{1, 24}, Case{15, 24}, Case{16, 24}, Case{17, 44}, Case{32, 44}, Case{33, 64}}) {
        const std::string out = UtilCryption::Encrypt(std::string(c.plainBytes, 'x'));
        EXPECT_EQ(out.size(), c.base64Chars) << c.plainBytes;
        EXPECT_EQ(UtilCryption::FromBase64(out).size() % 16, 0u);
    }
}

TEST(UtilCryptionTest, RoundTripKeepsAnyJsonText) {
    for (const std::string& text : {std::string("{}"), std::string(R"([{"Idx":1,"Kr":"안녕하세요","Jp":"こんにちは","Th":"สวัสดี"}])"),
                                   std::string(R"({"emoji":"🦊","escaped":"a\"b\\c"})"), std::string(1000, '[')})
        EXPECT_EQ(UtilCryption::Decrypt(UtilCryption::Encrypt(text)), text);
}

TEST(UtilCryptionTest, TrailingNulsAreCutOnDecrypt) {
    // The explicit length keeps the two NULs in the input. Zero padding cannot be told from NULs
    // that belong to the text, so both are cut, and a text of NULs alone comes back empty.
    EXPECT_EQ(UtilCryption::Decrypt(UtilCryption::Encrypt(std::string("abc\0\0", 5))), "abc");
    EXPECT_EQ(UtilCryption::Decrypt(UtilCryption::Encrypt(std::string(16, '\0'))), "");
}

TEST(UtilCryptionTest, UnreadableTextsRaiseErrors) {
    // The cases fail at different stages: a length that is not a multiple of four, padding in the
    // middle, a character outside the alphabet, too much padding. "AAAA" is well-formed Base64,
    // but its three bytes are not a whole cipher block.
    for (const char* text : {"abc", "ab=c", "abc!", "A===", "AAAA", "AAAAAAAAAAAAAAAAAAAAAA=", "AAAAAAAAAAAAAAAAAAAAAAA="})
        EXPECT_THROW(UtilCryption::Decrypt(text), CryptionError) << text;
}

TEST(UtilCryptionTest, Base64MatchesTheStandardAlphabet) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // The last case reaches the two symbols of the alphabet: the bits of fb ff split into 62, 63
    // and 60, which are '+', '/' and '8'.
    for (const auto& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                          Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff", "+/8="}}) {
        EXPECT_EQ(UtilCryption::ToBase64(c.plain), c.encoded);
        EXPECT_EQ(UtilCryption::FromBase64(c.encoded), c.plain);
    }
    EXPECT_EQ(UtilCryption::FromBase64("Zm9v\r\nYmFy\n"), "foobar");   // line breaks are skipped, like other decoders
}

TEST(UtilCryptionTest, WrongKeyGivesMeaninglessValidText) {
    const std::string enc = UtilCryption::Encrypt(R"({"coin":100,"userName":"Guest"})");
    // A wrong password raises no error here, so a caller cannot rely on CryptionError to notice
    // one and has to judge the text itself.
    const std::string wrong = UtilCryption::Decrypt(enc, "Wrong123", UtilCryption::SaltKey, UtilCryption::VIKey);
    EXPECT_NE(wrong, R"({"coin":100,"userName":"Guest"})");
    // Malformed bytes come back as replacement characters, so the text is always valid UTF-8.
    EXPECT_NO_THROW((void)nlohmann::json(wrong).dump());
}

TEST(UtilCryptionTest, KeyMaterialHasItsFixedForm) {
    EXPECT_EQ(UtilCryption::PasswordHash.size(), 8u);
    EXPECT_EQ(UtilCryption::SaltKey.size(), 8u);
    // The same length as one cipher block.
    EXPECT_EQ(UtilCryption::VIKey.size(), 16u);
    EXPECT_EQ(UtilCryption::PasswordHash, SHARDLANDS_PASSWORD_HASH);
}

TEST(UtilCryptionTest, XorIsItsOwnInverse) {
    // Only the second byte is changed by the key: 0x12 ^ 0xFF is 0xED, while 0x34 ^ 0x00 stays
    // 0x34.
    EXPECT_EQ(UtilCryption::EncryptXor(int64_t{0x1234}, int64_t{0xFF00}), 0xED34);
    EXPECT_EQ(UtilCryption::DecryptXor(UtilCryption::EncryptXor(int64_t{-77}, int64_t{991}), int64_t{991}), -77);
    const std::u16string text = u"Fox 여우";
    const std::u16string x = UtilCryption::EncryptXor(text, 0x10041);   // only the low 16 bits count
    EXPECT_EQ(x[0], static_cast<char16_t>(u'F' ^ 0x0041));
    // Decrypting with 0x0041 instead of 0x10041 still restores the text, because the bits above 16
    // never took part.
    EXPECT_EQ(UtilCryption::DecryptXor(x, 0x0041), text);
}

// An independent implementation (Python's cryptography package) with the build's key material:
// what one encrypts, the other decrypts.
class CipherInteropTest : public ::testing::Test {
protected:
    // Runs the script in the given mode and returns what it prints. popen gives a one-way pipe, so
    // the input goes through a temporary file redirected to stdin, which also spares it from shell
    // quoting.
    static std::string RunPython(const std::string& mode, const std::string& input) {
        const auto dir = std::filesystem::temp_directory_path();
        const auto in = dir / ("shardlands-interop-in-" + std::to_string(std::random_device{}()));
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the child process opens it.
        std::ofstream(in, std::ios::binary) << input;
        const std::string script = std::string(SHARDLANDS_SOURCE_DIR) + "/tests/user/fixtures/cipher.py";
        const std::string cmd = "python3 '" + script + "' " + mode + " '" + UtilCryption::PasswordHash + "' '" +
                                UtilCryption::SaltKey + "' '" + UtilCryption::VIKey + "' < '" + in.string() + "'";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf{};
            size_t n;
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
            // pclose waits for the child and returns its status. A script that fails marks the
            // test as failed, but the output gathered so far is still returned.
            EXPECT_EQ(pclose(p), 0) << cmd;
        } else {
            ADD_FAILURE() << "cannot run " << cmd;
        }
        std::filesystem::remove(in);
        return out;
    }
};

TEST_F(CipherInteropTest, BothWays) {
    // The second text is exactly one block long, so it is the case without padding; the others
    // need some, and the last has multi-byte characters.
    for (const std::string& text : {std::string(R"({"a":1})"), std::string("exactly sixteen!"),
                                   std::string(R"([{"Idx":1001,"Kr":"시작","En":"Start"}])")}) {
        const std::string fromPython = RunPython("encrypt", text);
        // Comparing ciphertexts works because the same text and key material give the same output
        // each time.
        EXPECT_EQ(fromPython, UtilCryption::Encrypt(text));
        EXPECT_EQ(UtilCryption::Decrypt(fromPython), text);
        EXPECT_EQ(RunPython("decrypt", UtilCryption::Encrypt(text)), text);
    }
}

TEST(UtilFileTest, ReadAndWrite) {
    engine::Log::SetQuiet(true);
    // The error count below must start from zero.
    engine::Log::ClearErrors();
    const auto dir = std::filesystem::temp_directory_path() / ("shardlands-file-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "a.txt").string();
    EXPECT_FALSE(UtilFile::IsExist(path));
    EXPECT_EQ(UtilFile::Read(path), "");
    EXPECT_EQ(UtilFile::ReadDecrypt(path), "");
    // Three calls met the missing file but only two lines were logged: IsExist asks quietly, while
    // Read and ReadDecrypt each report it and return an empty text.
    ASSERT_EQ(engine::Log::ErrorLines().size(), 2u);
    EXPECT_EQ(engine::Log::ErrorLines()[0], "file not found " + path);
    EXPECT_EQ(engine::Log::ErrorLines()[1], "file not found " + path);
    UtilFile::Write(path, "시작");
    EXPECT_TRUE(UtilFile::IsExist(path));
    EXPECT_EQ(UtilFile::Read(path), "시작");   // UTF-8 without a byte-order mark
    // Replaces the earlier content rather than appending to it; leftovers would spoil the
    // decryption below.
    UtilFile::Write(path, UtilCryption::Encrypt("{}"));
    EXPECT_EQ(UtilFile::ReadDecrypt(path), "{}");
    // Write does not create missing parent folders, and unlike the reads it throws when it fails.
    EXPECT_THROW(UtilFile::Write((dir / "missing" / "b.txt").string(), "x"), std::runtime_error);
    std::filesystem::remove_all(dir);
}

}  // namespace
