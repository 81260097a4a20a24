#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>

#include "platform/core/World.h"
#include "platform/sdl/WindowedGame.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

class WindowedGameTest : public WorldTest {};

TEST_F(WindowedGameTest, AScreenshotIsAPngOfTheWindowSizeAfterTheFrames) {
    const auto file = dataDir() / "shot.png";
    platform::WindowedOptions options;
    options.window.width = 54;
    options.window.height = 96;
    options.debugGui = false;
    ASSERT_EQ(platform::RunScreenshot(world(), file, 3, options), 0);
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 54);
    EXPECT_EQ(h, 96);
    EXPECT_EQ(world().time().frameCount(), 3);
    // The world can go on headless afterwards: the renderer is gone, drawing is skipped.
    world().StepFrames(2);
}

TEST_F(WindowedGameTest, WhatIsMissingIsNamedInOneLineWithExitCodeOne) {
    struct Case {
        const char* name;
        bool offscreen;
        const char* font;
        const char* expected;
    };
    const Case cases[] = {
        {"no display", false, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "no display"},
        {"no font", true, "/nonexistent/font.ttc", "/nonexistent/font.ttc is missing"},
    };
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::WindowedOptions options;
        options.window.offscreen = c.offscreen;
        options.frames = 1;
        options.font = c.font;
        testing::internal::CaptureStderr();
        const int rc = platform::RunWindowed(world(), options);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, 1);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
}  // namespace brelka::test
