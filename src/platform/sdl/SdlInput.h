// Input from SDL's event queue for the windowed game: the mouse as the primary pointer, touch
// fingers as touches, the keyboard and the wheel. Window focus and minimising reach the
// world's focus and pause hooks; closing the window asks the world to quit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Input.h"

union SDL_Event;

namespace platform {

class World;

class SdlInput final : public InputBackend {
public:
    explicit SdlInput(World& world) : world_(world) {}

    /// Drains SDL's queue into the state the next frame will see. Call once before each frame.
    void PumpEvents();
    /// Sees every pumped event first (the debug GUI takes its clicks and keys from here).
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    /// Handles one event (PumpEvents calls it; tests may feed events directly).
    void HandleEvent(const SDL_Event& event);
    void Poll(InputFrame& frame) override;

    /// Pixel size of the framebuffer and the window's size in SDL's coordinates, which differ
    /// on high-density displays. Mouse positions are scaled from one to the other.
    void SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    /// The window is minimised (the frame loop may then wait instead of drawing).
    bool minimized() const { return minimized_; }

private:
    struct Finger {
        std::int64_t sdlId;
        int fingerId;
        Vector2 position;
        Vector2 previous;
        TouchPhase phase;
    };
    Vector2 ToPixels(float windowX, float windowY) const;
    Vector2 FingerToPixels(float nx, float ny) const;
    Finger* FindFinger(std::int64_t sdlId);
    void SetKey(int sdlKey, bool down);

    World& world_;
    std::function<void(const SDL_Event&)> hook_;
    std::vector<KeyCode> keys_;
    std::vector<KeyCode> keysPressedSincePoll_;
    std::vector<KeyCode> keysReleaseAfterPoll_;
    std::array<bool, 3> mouse_{};
    std::array<bool, 3> mousePressedSincePoll_{};
    std::array<bool, 3> mouseReleaseAfterPoll_{};
    Vector2 mousePosition_{0};
    float scroll_ = 0;
    std::vector<Finger> fingers_;
    int drawableW_ = 1, drawableH_ = 1, windowW_ = 1, windowH_ = 1;
    bool minimized_ = false;
};

}  // namespace platform
