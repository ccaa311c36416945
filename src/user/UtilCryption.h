#pragma once
// The one text encryption of the game: the shipped tables, the localisation table, the save file
// and the cloud copy all go through Encrypt/Decrypt. AES-256-CBC with a PBKDF2-HMAC-SHA1 key
// (1000 rounds) from the build's key material, a fixed initialisation vector, zero padding and
// standard Base64. Stateless; the key is derived anew on every call (it is cheap next to a save).
// It must not catch anything: every caller decides what a text it cannot read means.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised for text that is not Base64, a ciphertext that is not whole blocks, or a cipher failure.
class CryptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UtilCryption {
public:
    // The build's key material (set once per build in config/build-settings.cmake).
    static const std::string PasswordHash;   // 8 characters: the key derivation's password
    static const std::string SaltKey;        // 8 characters: the key derivation's salt
    static const std::string VIKey;          // 16 characters: the cipher's initialisation vector

    static std::string Encrypt(std::string_view plainText);        // UTF-8 text -> Base64 ciphertext
    static std::string Decrypt(std::string_view encryptedText);    // Base64 -> text without trailing NULs; throws CryptionError

    // The same two operations with other key material (the packer and tests use these).
    static std::string Encrypt(std::string_view plainText, std::string_view password, std::string_view salt, std::string_view iv);
    static std::string Decrypt(std::string_view encryptedText, std::string_view password, std::string_view salt, std::string_view iv);

    static std::int64_t EncryptXor(std::int64_t value, std::int64_t key) { return value ^ key; }  // its own inverse
    static std::int64_t DecryptXor(std::int64_t value, std::int64_t key) { return value ^ key; }
    static std::u16string EncryptXor(std::u16string_view text, std::int64_t key);  // each UTF-16 unit ^ key's low 16 bits
    static std::u16string DecryptXor(std::u16string_view text, std::int64_t key);  // the same operation

    static std::string ToBase64(std::string_view bytes);           // standard alphabet, '=' padding, no line breaks
    static std::string FromBase64(std::string_view text);          // skips whitespace; throws CryptionError on anything else
};
