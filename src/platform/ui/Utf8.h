// UTF-8 text as code points: the game's texts are largely Chinese, and glyph atlases are built
// from the characters actually used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The replacement character that stands for every malformed byte sequence.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Appends the code points of a UTF-8 text to out. A malformed, overlong or truncated sequence
/// and an encoded surrogate each give one U+FFFD, and decoding goes on after it.
void AppendCodepoints(std::string_view utf8, std::vector<char32_t>& out);

/// The code points of a UTF-8 text (see AppendCodepoints).
std::u32string DecodeUtf8(std::string_view utf8);

/// Number of code points in a UTF-8 text, counted as AppendCodepoints decodes them.
std::size_t CodepointCount(std::string_view utf8);

}  // namespace platform
