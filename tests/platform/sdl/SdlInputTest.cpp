#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/sdl/SdlInput.h"
#include "support/WorldTest.h"

namespace brelka::test {
namespace {

using platform::InputFrame;
using platform::KeyCode;
using platform::TouchPhase;
using platform::Vector2;

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Key(bool down, SDL_Keycode k) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlInputTest : public WorldTest {
protected:
    SdlInputTest() : input(world()) { input.SetSizes(200, 100, 100, 50); }
    InputFrame Poll() {
        InputFrame f;
        input.Poll(f);
        return f;
    }
    platform::SdlInput input;
};

TEST_F(SdlInputTest, MousePositionsArePixelsFromTheBottomLeft) {
    // A window of 100 x 50 units showing 200 x 100 pixels (a high-density display).
    input.HandleEvent(MouseButton(true, 10, 0));
    InputFrame f = Poll();
    EXPECT_EQ(f.mousePosition, Vector2(20, 99));
    EXPECT_TRUE(f.mouseHeld[0]);
    input.HandleEvent(MouseButton(false, 50, 49));
    f = Poll();
    EXPECT_EQ(f.mousePosition, Vector2(100, 1));
    EXPECT_FALSE(f.mouseHeld[0]);
}

TEST_F(SdlInputTest, APressAndReleaseBetweenTwoFramesIsHeldForOneFrame) {
    input.HandleEvent(MouseButton(true, 1, 1, SDL_BUTTON_RIGHT));
    input.HandleEvent(MouseButton(false, 1, 1, SDL_BUTTON_RIGHT));
    input.HandleEvent(Key(true, SDLK_SPACE));
    input.HandleEvent(Key(false, SDLK_SPACE));
    InputFrame f = Poll();
    EXPECT_TRUE(f.mouseHeld[1]);
    EXPECT_EQ(f.keysHeld, std::vector<KeyCode>{KeyCode::Space});
    f = Poll();
    EXPECT_FALSE(f.mouseHeld[1]);
    EXPECT_TRUE(f.keysHeld.empty());
}

TEST_F(SdlInputTest, KeysMapToTheEngineCodes) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {{SDLK_a, KeyCode::A},
                                                     {SDLK_z, KeyCode::Z},
                                                     {SDLK_0, KeyCode::Alpha0},
                                                     {SDLK_ESCAPE, KeyCode::Escape},
                                                     {SDLK_UP, KeyCode::UpArrow},
                                                     {SDLK_LEFT, KeyCode::LeftArrow},
                                                     {SDLK_F1, KeyCode::F1},
                                                     {SDLK_F12, KeyCode::F12},
                                                     {SDLK_KP_5, KeyCode::Keypad5},
                                                     {SDLK_LSHIFT, KeyCode::LeftShift},
                                                     {SDLK_BACKQUOTE, KeyCode::BackQuote}};
    for (auto [sdl, code] : cases) {
        SCOPED_TRACE(platform::ToString(code));
        input.HandleEvent(Key(true, sdl));
        EXPECT_EQ(Poll().keysHeld, std::vector<KeyCode>{code});
        input.HandleEvent(Key(false, sdl));
        EXPECT_TRUE(Poll().keysHeld.empty());
    }
}

TEST_F(SdlInputTest, FingersBecomeTouchesThatBeginMoveAndEnd) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.25f, 1.0f));
    InputFrame f = Poll();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].fingerId, 0);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[0].position, Vector2(100, 50));
    EXPECT_EQ(f.touches[1].fingerId, 1);
    EXPECT_EQ(f.touches[1].position, Vector2(50, 0));

    input.HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f));
    f = Poll();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Moved);
    EXPECT_NEAR(f.touches[0].deltaPosition.x, 20, 1e-3);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Stationary);

    input.HandleEvent(Finger(SDL_FINGERUP, 77, 0.6f, 0.5f));
    f = Poll();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    // An ended touch is reported once; its id is free for the next finger.
    f = Poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].fingerId, 1);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 90, 0, 0));
    f = Poll();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[1].fingerId, 0);
}

TEST_F(SdlInputTest, TheWheelCountsNotchesForOneFrame) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    input.HandleEvent(e);
    e.wheel.y = -1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleEvent(e);
    EXPECT_EQ(Poll().scrollDelta, 3);
    EXPECT_EQ(Poll().scrollDelta, 0);
}

// Records the application hooks a component hears.
class AppHooks : public platform::Component {
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

TEST_F(SdlInputTest, FocusMinimisingAndClosingReachTheWorld) {
    auto* hooks = Make()->AddComponent<AppHooks>();
    Frames(1);
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.minimized());
    EXPECT_TRUE(world().isPaused());
    input.HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(input.minimized());
    EXPECT_FALSE(world().isPaused());
    EXPECT_EQ(hooks->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.HandleEvent(quit);
    EXPECT_TRUE(world().application().quitRequested());
}

}  // namespace
}  // namespace brelka::test
