#include "src/user/UtilCryption.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#ifndef SHARDLANDS_PASSWORD_HASH
#error "The key material comes from the build settings (cmake/BuildSettings.cmake)"
#endif

const std::string UtilCryption::PasswordHash = SHARDLANDS_PASSWORD_HASH;
const std::string UtilCryption::SaltKey = SHARDLANDS_SALT_KEY;
const std::string UtilCryption::VIKey = SHARDLANDS_VI_KEY;

namespace {

// The rounds and the key length are part of the stored format: with either one changed, texts
// written earlier no longer decrypt.
constexpr int kIterations = 1000;
constexpr size_t kKeyBytes = 32;
constexpr size_t kBlock = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// PBKDF2 is slow on purpose (a third of a save went into it), and a run uses one password and salt:
// the last key derived is kept, so only the first save or load of a run pays for it.
std::array<unsigned char, kKeyBytes> DeriveKey(std::string_view password, std::string_view salt) {
    struct Derived {
        std::string password, salt;
        std::array<unsigned char, kKeyBytes> key{};
        bool valid = false;
    };
    static std::mutex mutex;
    static Derived last;
    std::lock_guard lock(mutex);
    if (last.valid && last.password == password && last.salt == salt) return last.key;
    std::array<unsigned char, kKeyBytes> key{};
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                               kIterations, static_cast<int>(key.size()), key.data()) != 1)
        throw CryptionError("key derivation failed");
    last = {std::string(password), std::string(salt), key, true};
    return key;
}

std::array<unsigned char, kBlock> MakeIv(std::string_view iv) {
    // EVP_CipherInit_ex takes a bare pointer and no length, so the size has to be checked here.
    if (iv.size() != kBlock) throw CryptionError("the initialisation vector must be 16 bytes");
    std::array<unsigned char, kBlock> out{};
    for (size_t i = 0; i < kBlock; ++i) out[i] = static_cast<unsigned char>(iv[i]);
    return out;
}

// Runs AES-256-CBC over whole blocks without any padding of its own.
std::string RunCipher(bool encrypt, std::string_view input, std::string_view password, std::string_view salt,
                      std::string_view ivText) {
    const auto key = DeriveKey(password, salt);
    const auto iv = MakeIv(ivText);
    // The smart pointer frees the context on each of the throws below as well.
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw CryptionError("cannot create a cipher context");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptionError("cannot start the cipher");
    // EVP's own padding would add a full block to input that already fills its blocks, and when
    // decrypting it would refuse zero-filled text. With it off the input must be whole blocks, or
    // EVP_CipherFinal_ex fails; Encrypt and Decrypt both see to that.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // One spare block, because a cipher update may in general write up to a block more than it was
    // given. An input of 32 bytes gets a 48-byte buffer, which the resize at the end cuts back to
    // 32.
    std::string out(input.size() + kBlock, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) != 1)
        throw CryptionError("cipher failed");
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &tail) != 1)
        throw CryptionError("cipher failed at the last block");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

// Decodes bytes as UTF-8 the way a text decoder does: every malformed sequence becomes U+FFFD,
// so that whatever the key was, the result is valid UTF-8 text.
std::string SanitiseUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) { out.push_back(static_cast<char>(c)); ++i; continue; }
        // Lead bytes 80 to C1 and F5 to FF match no branch, so len stays 0 and the byte is
        // refused. E2 82 AC takes the second branch: cp starts at 2, becomes 0x82 and then 0x20AC,
        // the euro sign.
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok) {
            // These faults show only in the finished code point: forms longer than needed,
            // surrogates, and values above 0x10FFFF. E0 80 80 gives 0 and ED A0 80 gives 0xD800,
            // and both are refused.
            if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
                ok = false;
        }
        if (ok) {
            out.append(bytes, i, len);
            i += len;
        } else {
            // Just one byte is skipped, so a good character after a broken lead byte survives: C3
            // 41 becomes U+FFFD and "A". A longer broken sequence can give several marks; E0 80 80
            // gives three.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, giving 0 to 63. '=' gives -1 like any foreign character, and
// FromBase64 then judges it by its position.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string UtilCryption::ToBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts keep bytes from 0x80 up from being sign-extended into the neighbouring
        // bits. "Man" packs to 0x4D616E, which splits into 19, 22, 5 and 46: "TWFu".
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over gives two characters and "==", two give three and "=": "M" becomes
        // "TQ==" and "Ma" becomes "TWE=".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string UtilCryption::FromBase64(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) throw CryptionError("not a Base64 text: its length is not a multiple of 4");
    size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') ++pad;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++pad;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    for (size_t i = 0; i < clean.size(); i += 4) {
        uint32_t v = 0;
        const bool last = i + 4 == clean.size();
        for (size_t k = 0; k < 4; ++k) {
            const char c = clean[i + k];
            int d = Base64Value(c);
            if (d < 0) {
                // '=' is accepted only in the last group and only in its last pad places. For
                // "TQ=A" pad is 0 + 1, so the '=' at k = 2 fails the test k >= 3 and the text is
                // refused.
                if (c == '=' && last && k >= 4 - pad) d = 0;
                else throw CryptionError("not a Base64 text: unexpected character");
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Padding went into v as zero bits, and the bytes made of them are left out. "TQ==" gives
        // v = 0x4D0000 with pad 2, so just 0x4D, "M", is written.
        if (!(last && pad == 2)) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (!(last && pad >= 1)) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

std::string UtilCryption::Encrypt(std::string_view plainText) { return Encrypt(plainText, PasswordHash, SaltKey, VIKey); }

std::string UtilCryption::Decrypt(std::string_view encryptedText) { return Decrypt(encryptedText, PasswordHash, SaltKey, VIKey); }

std::string UtilCryption::Encrypt(std::string_view plainText, std::string_view password, std::string_view salt,
                                  std::string_view iv) {
    // Zero padding: up to the next whole block, nothing when the text already fills its blocks.
    std::string padded(plainText);
    // A text of 20 bytes gains 12 zero bytes, one of 32 gains none. Decrypt cannot tell this
    // filling from NULs that belong to the text, so the text must not end in NUL.
    if (padded.size() % kBlock != 0) padded.append(kBlock - padded.size() % kBlock, '\0');
    return ToBase64(RunCipher(true, padded, password, salt, iv));
}

std::string UtilCryption::Decrypt(std::string_view encryptedText, std::string_view password, std::string_view salt,
                                  std::string_view iv) {
    const std::string cipher = FromBase64(encryptedText);
    // Base64 can decode to any length; checked here, a part block gets its own reason before any
    // key is derived.
    if (cipher.size() % kBlock != 0) throw CryptionError("the ciphertext is not a whole number of blocks");
    std::string plain = SanitiseUtf8(RunCipher(false, cipher, password, salt, iv));
    // NUL is valid UTF-8 and passes SanitiseUtf8 unchanged, so the filling is still there to cut.
    // A text of nothing but NULs, or an empty one, gives npos and becomes "".
    const size_t end = plain.find_last_not_of('\0');
    plain.resize(end == std::string::npos ? 0 : end + 1);
    return plain;
}

std::u16string UtilCryption::EncryptXor(std::u16string_view text, std::int64_t key) {
    std::u16string out(text);
    // Going through uint64_t gives a negative key its two's complement bits: -1 makes the mask
    // 0xFFFF. A unit equal to the mask turns into 0, so the result must be handled by its length,
    // not as a NUL-terminated string.
    const auto mask = static_cast<char16_t>(static_cast<uint64_t>(key) & 0xFFFF);
    for (auto& unit : out) unit = static_cast<char16_t>(unit ^ mask);
    return out;
}

std::u16string UtilCryption::DecryptXor(std::u16string_view text, std::int64_t key) { return EncryptXor(text, key); }
