#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::crypto {

/// The Rijndael block cipher with a 256-bit (32-byte) block, as its designers defined it for
/// every block length; this is not AES, whose block is 128 bits. Keys of 16, 24 or 32 bytes;
/// always 14 rounds with this block length. No library we depend on offers the 256-bit block.
class Rijndael256 {
public:
    /// Block length in bytes.
    static constexpr std::size_t kBlockSize = 32;

    /// Expands the key (16, 24 or 32 bytes); throws CryptoError for any other length.
    explicit Rijndael256(std::span<const std::uint8_t> key);

    /// Encrypts one 32-byte block; `in` and `out` may be the same buffer.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    /// Decrypts one 32-byte block; `in` and `out` may be the same buffer.
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    static constexpr int kRounds = 14;
    static constexpr int kColumns = 8;
    // Round keys as bytes, in the state's column order: (rounds + 1) * block size.
    std::array<std::uint8_t, (kRounds + 1) * kBlockSize> roundKeys_{};
};

}  // namespace platform::crypto
