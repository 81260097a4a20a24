#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The layers of a save file, as pure functions:
/// JSON text -> UTF-8 with a byte-order mark -> Base64 -> Rijndael (256-bit block and key,
/// CBC, PKCS#7) under a PBKDF2-HMAC-SHA1 key (1000 iterations, 32-byte salt) with a 32-byte
/// IV -> Base64 of salt + IV + cipher text -> stored with a byte-order mark.
class SaveFileFormat {
public:
    SaveFileFormat() = delete;

    static constexpr std::size_t kSaltSize = 32;                        ///< PBKDF2 salt, bytes
    static constexpr std::size_t kIvSize = 32;                          ///< CBC initialisation vector, bytes
    static constexpr int kIterations = 1000;                            ///< PBKDF2 iterations
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  ///< UTF-8 byte-order mark

    /// The whole file content for the record's JSON text, with a fresh random salt and IV.
    static std::string Encode(std::string_view json, std::string_view passphrase);

    /// Encode with the given salt and IV (32 bytes each), for reproducible files in tests.
    static std::string Encode(std::string_view json, std::string_view passphrase,
                              std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv);

    /// The JSON text stored in a file's content (with or without a leading byte-order mark).
    /// Throws SaveFormatError when a layer cannot be undone.
    static std::string Decode(std::string_view fileText, std::string_view passphrase);

    /// The 32-byte key of a file from its salt.
    using KeyFunction = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> salt)>;

    /// Decode with the key from `deriveKey`, for callers that already hold the key of a salt
    /// (the fuzzing programs, which would otherwise spend nearly all their time in PBKDF2).
    static std::string Decode(std::string_view fileText, const KeyFunction& deriveKey);

    /// The key that the pass phrase gives for the salt (PBKDF2-HMAC-SHA1, 1000 iterations).
    static std::vector<std::uint8_t> DeriveKey(std::string_view passphrase,
                                               std::span<const std::uint8_t> salt);
};
