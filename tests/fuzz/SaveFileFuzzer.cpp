// The save file reader as the game runs it: Base64, decryption, Base64 again, the JSON and its
// mapping onto the record. Random bytes seldom get past the first layers, so the first input
// byte chooses where the rest enters:
//   0: the file text itself;
//   1: the decrypted text (the inner Base64), encrypted into a file first;
//   2: the record JSON, written as a whole save file first.
// A record that maps must write out and map again to the same JSON.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/crypto/RijndaelCbc.h"
#include "save/ObjPlayerJson.h"
#include "save/SaveFileFormat.h"
#include "save/SaveFormatError.h"

namespace {

constexpr std::string_view kPassphrase = "fuzz.phrase";

/// PBKDF2 would take nearly all the time: keep the keys of the salts seen (mutated inputs
/// mostly keep their salt).
std::vector<std::uint8_t> KeyOf(std::span<const std::uint8_t> salt) {
    static std::map<std::vector<std::uint8_t>, std::vector<std::uint8_t>> keys;
    std::vector<std::uint8_t> s(salt.begin(), salt.end());
    if (auto it = keys.find(s); it != keys.end()) {
        return it->second;
    }
    if (keys.size() > 4096) {
        keys.clear();
    }
    return keys[s] = SaveFileFormat::DeriveKey(kPassphrase, salt);
}

const std::vector<std::uint8_t> kSalt(SaveFileFormat::kSaltSize, 0x5a);
const std::vector<std::uint8_t> kIv(SaveFileFormat::kIvSize, 0xa5);

std::string SealInner(std::string_view inner) {
    const auto cipher = platform::crypto::RijndaelCbcEncrypt(
        KeyOf(kSalt), kIv, std::span(reinterpret_cast<const std::uint8_t*>(inner.data()), inner.size()));
    std::vector<std::uint8_t> packed(kSalt);
    packed.insert(packed.end(), kIv.begin(), kIv.end());
    packed.insert(packed.end(), cipher.begin(), cipher.end());
    return std::string(SaveFileFormat::kByteOrderMark) + platform::crypto::Base64Encode(packed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    switch (data[0] % 3) {
        case 0:
            file = rest;
            break;
        case 1:
            file = SealInner(rest);
            break;
        default:
            // The layers that SaveFileFormat::Encode makes, under the key kept above.
            file = SealInner(platform::crypto::Base64Encode(std::string(SaveFileFormat::kByteOrderMark) +
                                                            std::string(rest)));
            break;
    }
    std::string json;
    try {
        json = SaveFileFormat::Decode(file, KeyOf);
    } catch (const SaveFormatError&) {
        if (data[0] % 3 == 2) {
            std::abort();  // a file we wrote ourselves must decode
        }
        return 0;
    }
    if (data[0] % 3 == 2 && json != rest) {
        std::abort();
    }
    const auto record = ObjPlayerJson::FromJson(json);
    if (!record) {
        return 0;
    }
    const std::string written = ObjPlayerJson::ToJson(*record);
    const auto again = ObjPlayerJson::FromJson(written);
    if (!again || ObjPlayerJson::ToJson(*again) != written) {
        std::abort();
    }
    return 0;
}
