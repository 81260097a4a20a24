/*
 * Checks that a recording survives saving and loading, and that files which cannot be replayed are
 * refused with a one-line reason. Sample builds the recording both tests start from; the second
 * test saves it, reads back its text and derives the damaged variants from that.
 */
#include "app/game/ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/WorldTest.h"

namespace brelka::test {
namespace {

// Equal frames in a row share one run: five idle, two held and one idle frame give runs of 5, 2
// and 1, which is 3 runs and 8 frames.
ReplayFile Sample() {
    ReplayFile r;
    r.build = "0.1-test";
    r.seed = 7;
    r.levels = {3010101, 3010102};
    platform::InputFrame idle;
    platform::InputFrame held;
    held.mouseHeld[0] = true;
    // Both fractions are exact in binary, so the loaded position can be compared for equality.
    held.mousePosition = {540.25f, 768.5f};
    held.keysHeld = {platform::KeyCode::Space};
    held.scrollDelta = 1;
    held.touches = {{0, {10, 20}, {1, -2}, platform::TouchPhase::Moved}};
    for (int i = 0; i < 5; ++i)
        r.Append(idle);
    r.Append(held);
    r.Append(held);
    r.Append(idle);
    return r;
}

// Binary mode keeps the bytes as they are on disk, so offsets found in the text hold for the file.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplayFileTest, RoundTripsFramesInRuns) {
    TempDir dir;
    ReplayFile original = Sample();
    EXPECT_EQ(original.runs.size(), 3u);
    EXPECT_EQ(original.FrameCount(), 8u);
    std::string error;
    ASSERT_TRUE(original.Save(dir.path() / "run.replay", error)) << error;
    ReplayFile back;
    ASSERT_TRUE(ReplayFile::Load(dir.path() / "run.replay", "0.1-test", back, error)) << error;
    EXPECT_EQ(back.seed, 7u);
    EXPECT_EQ(back.levels, original.levels);
    ASSERT_EQ(back.runs.size(), 3u);
    const platform::InputFrame& held = back.runs[1].frame;
    EXPECT_EQ(back.runs[1].count, 2u);
    EXPECT_TRUE(held.mouseHeld[0]);
    EXPECT_EQ(held.mousePosition, (platform::Vector2{540.25f, 768.5f}));
    EXPECT_EQ(held.keysHeld, (std::vector<platform::KeyCode>{platform::KeyCode::Space}));
    ASSERT_EQ(held.touches.size(), 1u);
    EXPECT_EQ(held.touches[0].phase, platform::TouchPhase::Moved);
    EXPECT_EQ(held.touches[0].deltaPosition, (platform::Vector2{1, -2}));
}

TEST(ReplayFileTest, RefusesMissingDamagedAndForeignFilesWithOneLine) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(Sample().Save(dir.path() / "good.replay", error));
    const std::string good = Read(dir.path() / "good.replay");
    // The body begins after the first line, which holds the header.
    const std::size_t body = good.find('\n') + 1;

    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        const char* why;
    };
    std::string flipped = good;
    // Picks a digit that differs from the one there, so the byte is certain to change: '1' becomes
    // '2' and anything else becomes '1'.
    flipped[body + 10] = flipped[body + 10] == '1' ? '2' : '1';
    std::string truncated = good.substr(0, good.size() - 5);
    std::string foreign = good;
    // The replacement has the same eight characters in length and leaves the body untouched, so
    // only the build differs.
    foreign.replace(foreign.find("0.1-test"), 8, "0.1-othr");
    const Case cases[] = {
        {"missing", "", "cannot be read"},
        {"flipped byte", flipped, "damaged"},
        {"truncated", truncated, "damaged"},
        {"not json", "hello\n", "damaged"},
        {"another game",
         R"({"format":"x","version":1})"
         "\n",
         "not a recording"},
        {"another build", foreign, "recorded by build 0.1-othr, this is build 0.1-test"},
        {"empty", "\n", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = dir.path() / "case.replay";
        // Without this, a case that writes no file could load the one left by an earlier case.
        std::filesystem::remove(file);
        if (!c.text.empty())
            std::ofstream(file, std::ios::binary) << c.text;
        ReplayFile out;
        // Keeps a message from the previous case from satisfying the checks below.
        error.clear();
        EXPECT_FALSE(ReplayFile::Load(file, "0.1-test", out, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find("case.replay"), std::string::npos) << "names the file: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace brelka::test
