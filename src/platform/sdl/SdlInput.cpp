#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

namespace {

KeyCode ToKeyCode(int k) {
    // Letters, digits and the ASCII punctuation keep their character codes in both schemes.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9))
        return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_PLUS:
            return KeyCode::Plus;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            break;
    }
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    return KeyCode::None;
}

int MouseIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SdlInput::SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
    drawableW_ = std::max(drawableWidth, 1);
    drawableH_ = std::max(drawableHeight, 1);
    windowW_ = std::max(windowWidth, 1);
    windowH_ = std::max(windowHeight, 1);
}

Vector2 SdlInput::ToPixels(float x, float y) const {
    // SDL counts from the top left in window units; the engine from the bottom left in pixels.
    const float px = x * static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float py = y * static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    return {px, static_cast<float>(drawableH_) - 1 - py};
}

Vector2 SdlInput::FingerToPixels(float nx, float ny) const {
    return {nx * static_cast<float>(drawableW_), (1 - ny) * static_cast<float>(drawableH_)};
}

SdlInput::Finger* SdlInput::FindFinger(std::int64_t sdlId) {
    for (Finger& f : fingers_)
        if (f.sdlId == sdlId && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled)
            return &f;
    return nullptr;
}

void SdlInput::SetKey(int sdlKey, bool down) {
    const KeyCode k = ToKeyCode(sdlKey);
    if (k == KeyCode::None)
        return;
    auto it = std::find(keys_.begin(), keys_.end(), k);
    if (down && it == keys_.end()) {
        keys_.push_back(k);
        keysPressedSincePoll_.push_back(k);
    } else if (!down && it != keys_.end()) {
        // A tap between two frames still shows as held for one frame.
        if (std::find(keysPressedSincePoll_.begin(), keysPressedSincePoll_.end(), k) !=
            keysPressedSincePoll_.end())
            keysReleaseAfterPoll_.push_back(k);
        else
            keys_.erase(it);
    }
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            world_.application().RequestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            mousePosition_ = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mousePosition_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const int i = MouseIndex(e.button.button);
            if (i < 0)
                break;
            const auto b = static_cast<std::size_t>(i);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouse_[b] = true;
                mousePressedSincePoll_[b] = true;
            } else if (mousePressedSincePoll_[b]) {
                mouseReleaseAfterPoll_[b] = true;  // a click between two frames lasts one frame
            } else {
                mouse_[b] = false;
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            scroll_ +=
                static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_FINGERDOWN: {
            // The smallest finger id not in use, as phones number touches.
            int id = 0;
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [id](const Finger& f) { return f.fingerId == id; }))
                ++id;
            const Vector2 p = FingerToPixels(e.tfinger.x, e.tfinger.y);
            fingers_.push_back({e.tfinger.fingerId, id, p, p, TouchPhase::Began});
            break;
        }
        case SDL_FINGERMOTION:
            if (Finger* f = FindFinger(e.tfinger.fingerId)) {
                f->position = FingerToPixels(e.tfinger.x, e.tfinger.y);
                if (f->phase != TouchPhase::Began)
                    f->phase = TouchPhase::Moved;
            }
            break;
        case SDL_FINGERUP:
            if (Finger* f = FindFinger(e.tfinger.fingerId)) {
                f->position = FingerToPixels(e.tfinger.x, e.tfinger.y);
                f->phase = TouchPhase::Ended;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world_.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world_.SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    world_.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimized_) {
                        minimized_ = false;
                        world_.SetPaused(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void SdlInput::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (hook_)
            hook_(e);
        HandleEvent(e);
    }
}

void SdlInput::Poll(InputFrame& frame) {
    frame.keysHeld = keys_;
    frame.mouseHeld = mouse_;
    for (KeyCode k : keysReleaseAfterPoll_)
        keys_.erase(std::remove(keys_.begin(), keys_.end(), k), keys_.end());
    keysReleaseAfterPoll_.clear();
    keysPressedSincePoll_.clear();
    for (std::size_t b = 0; b < mouse_.size(); ++b) {
        if (mouseReleaseAfterPoll_[b])
            mouse_[b] = false;
        mouseReleaseAfterPoll_[b] = mousePressedSincePoll_[b] = false;
    }
    frame.mousePosition = mousePosition_;
    frame.scrollDelta = scroll_;
    scroll_ = 0;
    frame.touches.clear();
    for (Finger& f : fingers_) {
        frame.touches.push_back({f.fingerId, f.position, f.position - f.previous, f.phase});
        f.previous = f.position;
    }
    // Ended touches were reported once; the others are stationary until they move again.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                  [](const Finger& f) { return f.phase == TouchPhase::Ended; }),
                   fingers_.end());
    for (Finger& f : fingers_)
        f.phase = TouchPhase::Stationary;
    world_.input().SetTouchSupported(true);
}

}  // namespace platform
