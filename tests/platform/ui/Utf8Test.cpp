// UTF-8 decoding of the game's texts, malformed input included.
#include <gtest/gtest.h>

#include "platform/ui/Utf8.h"

namespace brelka::test {
namespace {

using namespace platform;

// One replacement stands for a whole malformed sequence, not for each of its bytes: the four bytes
// of the value beyond U+10FFFF give one. A valid character that cuts a sequence short is kept, as
// the Q is.
TEST(Utf8, DecodesChineseAndMixedTextsAndReplacesEachMalformedSequence) {
    struct Case {
        const char* name;
        // A hex escape takes in every hex digit after it, so a letter from a to f or a digit
        // directly behind one needs a split literal.
        std::string text;
        std::u32string codepoints;
    };
    const char32_t R = kReplacementCharacter;
    const Case cases[] = {
        {"ascii", "Lv2", U"Lv2"},
        {"chinese", "第一关", U"\u7B2C\u4E00\u5173"},
        {"mixed with a four-byte emoji", "a金\xF0\x9F\x98\x80", U"a\u91D1\U0001F600"},
        {"stray continuation byte", "a\x80z", {U'a', R, U'z'}},
        {"truncated three-byte sequence at the end", "x\xE9\x87", {U'x', R}},
        {"truncated sequence followed by ascii", "\xE9\x87Q", {R, U'Q'}},
        {"overlong slash", "\xC0\xAF", {R}},
        {"encoded surrogate", "\xED\xA0\x80", {R}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"invalid lead byte", "\xFF", {R}},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.text), c.codepoints) << c.name;
        EXPECT_EQ(CodepointCount(c.text), c.codepoints.size()) << c.name;
        // The marker shows that appending keeps what the vector already held; empty text leaves
        // just the marker.
        std::vector<char32_t> appended{U'#'};
        AppendCodepoints(c.text, appended);
        EXPECT_EQ(appended.size(), c.codepoints.size() + 1) << c.name;
    }
}

}  // namespace
}  // namespace brelka::test
