#include "save/SaveFileFormat.h"

#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/crypto/RijndaelCbc.h"
#include "save/SaveFormatError.h"

namespace crypto = platform::crypto;

namespace {

std::string_view WithoutBom(std::string_view text) {
    if (text.substr(0, SaveFileFormat::kByteOrderMark.size()) == SaveFileFormat::kByteOrderMark) {
        text.remove_prefix(SaveFileFormat::kByteOrderMark.size());
    }
    return text;
}

}  // namespace

std::vector<std::uint8_t> SaveFileFormat::DeriveKey(std::string_view passphrase,
                                                    std::span<const std::uint8_t> salt) {
    return crypto::Pbkdf2HmacSha1(passphrase, salt, kIterations, 32);
}

std::string SaveFileFormat::Encode(std::string_view json, std::string_view passphrase) {
    const auto salt = crypto::RandomBytes(kSaltSize);
    const auto iv = crypto::RandomBytes(kIvSize);
    return Encode(json, passphrase, salt, iv);
}

std::string SaveFileFormat::Encode(std::string_view json, std::string_view passphrase,
                                   std::span<const std::uint8_t> salt, std::span<const std::uint8_t> iv) {
    if (salt.size() != kSaltSize || iv.size() != kIvSize) {
        throw SaveFormatError("salt and initialisation vector must be 32 bytes each");
    }
    const std::string inner = crypto::Base64Encode(std::string(kByteOrderMark) + std::string(json));
    const auto key = DeriveKey(passphrase, salt);
    const auto cipher = crypto::RijndaelCbcEncrypt(
        key, iv,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(inner.data()), inner.size()));
    std::vector<std::uint8_t> packed(salt.begin(), salt.end());
    packed.insert(packed.end(), iv.begin(), iv.end());
    packed.insert(packed.end(), cipher.begin(), cipher.end());
    return std::string(kByteOrderMark) + crypto::Base64Encode(packed);
}

std::string SaveFileFormat::Decode(std::string_view fileText, std::string_view passphrase) {
    return Decode(fileText,
                  [passphrase](std::span<const std::uint8_t> salt) { return DeriveKey(passphrase, salt); });
}

std::string SaveFileFormat::Decode(std::string_view fileText, const KeyFunction& deriveKey) {
    std::vector<std::uint8_t> packed;
    try {
        packed = crypto::Base64Decode(WithoutBom(fileText));
    } catch (const crypto::CryptoError& e) {
        throw SaveFormatError(std::string("not a save file: the text is ") + e.what());
    }
    if (packed.size() < kSaltSize + kIvSize + 32) {
        throw SaveFormatError("not a save file: " + std::to_string(packed.size()) +
                              " bytes are too few for salt, initialisation vector and cipher text");
    }
    const std::span<const std::uint8_t> all(packed);
    const auto salt = all.subspan(0, kSaltSize);
    const auto iv = all.subspan(kSaltSize, kIvSize);
    const auto cipher = all.subspan(kSaltSize + kIvSize);
    std::vector<std::uint8_t> inner;
    try {
        inner = crypto::RijndaelCbcDecrypt(deriveKey(salt), iv, cipher);
    } catch (const crypto::CryptoError&) {
        throw SaveFormatError("cannot decrypt the save file: wrong pass phrase or damaged cipher text");
    }
    std::vector<std::uint8_t> text;
    try {
        text =
            crypto::Base64Decode(std::string_view(reinterpret_cast<const char*>(inner.data()), inner.size()));
    } catch (const crypto::CryptoError&) {
        // Valid padding by chance under a wrong key lands here as well.
        throw SaveFormatError(
            "the decrypted save data is not Base64: wrong pass phrase or damaged cipher text");
    }
    return std::string(WithoutBom(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())));
}
