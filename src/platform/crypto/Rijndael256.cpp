#include "platform/crypto/Rijndael256.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/crypto/CryptoError.h"

namespace platform::crypto {

namespace {

constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t result = 0;
    while (b != 0) {
        if (b & 1) {
            result ^= a;
        }
        a = XTime(a);
        b >>= 1;
    }
    return result;
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverse{};
    // Products by the MixColumns coefficients, so the rounds do table lookups only.
    std::array<std::uint8_t, 256> mul2{}, mul3{}, mul9{}, mul11{}, mul13{}, mul14{};
};

// The S-box is derived (multiplicative inverse in GF(2^8), then the affine map) rather than
// typed in, so a mistyped entry cannot hide in a 256-entry table.
constexpr Tables MakeTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t inv = 0;
        if (x != 0) {
            for (int y = 1; y < 256; ++y) {
                if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
                    inv = static_cast<std::uint8_t>(y);
                    break;
                }
            }
        }
        std::uint8_t s = inv;
        for (int shift = 1; shift <= 4; ++shift) {
            s ^= static_cast<std::uint8_t>((inv << shift) | (inv >> (8 - shift)));
        }
        s ^= 0x63;
        t.sbox[x] = s;
        t.inverse[s] = static_cast<std::uint8_t>(x);
        const auto b = static_cast<std::uint8_t>(x);
        t.mul2[x] = Mul(b, 2);
        t.mul3[x] = Mul(b, 3);
        t.mul9[x] = Mul(b, 9);
        t.mul11[x] = Mul(b, 11);
        t.mul13[x] = Mul(b, 13);
        t.mul14[x] = Mul(b, 14);
    }
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x01] == 0x7c && kTables.sbox[0x53] == 0xed);

// Row r of the state moves left by kShift[r] columns; these are the offsets of the 8-column block.
constexpr int kShift[4] = {0, 1, 3, 4};
constexpr int kColumns = 8;
constexpr std::size_t kBlock = 32;

using State = std::array<std::uint8_t, kBlock>;

void AddRoundKey(State& s, const std::uint8_t* key) {
    for (std::size_t i = 0; i < kBlock; ++i) {
        s[i] ^= key[i];
    }
}

void SubBytes(State& s, const std::array<std::uint8_t, 256>& box) {
    for (auto& b : s) {
        b = box[b];
    }
}

void ShiftRows(State& s, bool inverse) {
    State copy = s;
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int from = inverse ? (c - kShift[r] + kColumns) % kColumns : (c + kShift[r]) % kColumns;
            s[r + 4 * c] = copy[r + 4 * from];
        }
    }
}

void MixColumns(State& s) {
    for (int c = 0; c < kColumns; ++c) {
        std::uint8_t* col = &s[4 * c];
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = static_cast<std::uint8_t>(kTables.mul2[a0] ^ kTables.mul3[a1] ^ a2 ^ a3);
        col[1] = static_cast<std::uint8_t>(a0 ^ kTables.mul2[a1] ^ kTables.mul3[a2] ^ a3);
        col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ kTables.mul2[a2] ^ kTables.mul3[a3]);
        col[3] = static_cast<std::uint8_t>(kTables.mul3[a0] ^ a1 ^ a2 ^ kTables.mul2[a3]);
    }
}

void InverseMixColumns(State& s) {
    for (int c = 0; c < kColumns; ++c) {
        std::uint8_t* col = &s[4 * c];
        const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        col[0] = static_cast<std::uint8_t>(kTables.mul14[a0] ^ kTables.mul11[a1] ^ kTables.mul13[a2] ^
                                           kTables.mul9[a3]);
        col[1] = static_cast<std::uint8_t>(kTables.mul9[a0] ^ kTables.mul14[a1] ^ kTables.mul11[a2] ^
                                           kTables.mul13[a3]);
        col[2] = static_cast<std::uint8_t>(kTables.mul13[a0] ^ kTables.mul9[a1] ^ kTables.mul14[a2] ^
                                           kTables.mul11[a3]);
        col[3] = static_cast<std::uint8_t>(kTables.mul11[a0] ^ kTables.mul13[a1] ^ kTables.mul9[a2] ^
                                           kTables.mul14[a3]);
    }
}

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t> key) {
    if (key.size() != 16 && key.size() != 24 && key.size() != 32) {
        throw CryptoError("Rijndael key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    }
    const std::size_t nk = key.size() / 4;
    const std::size_t words = static_cast<std::size_t>(kColumns) * (kRounds + 1);
    std::copy(key.begin(), key.end(), roundKeys_.begin());
    // A short key with this long block needs more round constants than AES's ten: compute them.
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < words; ++i) {
        std::uint8_t temp[4];
        std::memcpy(temp, &roundKeys_[4 * (i - 1)], 4);
        if (i % nk == 0) {
            const std::uint8_t first = temp[0];
            temp[0] = static_cast<std::uint8_t>(kTables.sbox[temp[1]] ^ rcon);
            temp[1] = kTables.sbox[temp[2]];
            temp[2] = kTables.sbox[temp[3]];
            temp[3] = kTables.sbox[first];
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            for (auto& b : temp) {
                b = kTables.sbox[b];
            }
        }
        for (int j = 0; j < 4; ++j) {
            roundKeys_[4 * i + j] = static_cast<std::uint8_t>(roundKeys_[4 * (i - nk) + j] ^ temp[j]);
        }
    }
}

void Rijndael256::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlock);
    AddRoundKey(s, &roundKeys_[0]);
    for (int round = 1; round < kRounds; ++round) {
        SubBytes(s, kTables.sbox);
        ShiftRows(s, false);
        MixColumns(s);
        AddRoundKey(s, &roundKeys_[round * kBlock]);
    }
    SubBytes(s, kTables.sbox);
    ShiftRows(s, false);
    AddRoundKey(s, &roundKeys_[kRounds * kBlock]);
    std::memcpy(out, s.data(), kBlock);
}

void Rijndael256::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s;
    std::memcpy(s.data(), in, kBlock);
    AddRoundKey(s, &roundKeys_[kRounds * kBlock]);
    ShiftRows(s, true);
    SubBytes(s, kTables.inverse);
    for (int round = kRounds - 1; round >= 1; --round) {
        AddRoundKey(s, &roundKeys_[round * kBlock]);
        InverseMixColumns(s);
        ShiftRows(s, true);
        SubBytes(s, kTables.inverse);
    }
    AddRoundKey(s, &roundKeys_[0]);
    std::memcpy(out, s.data(), kBlock);
}

}  // namespace platform::crypto
