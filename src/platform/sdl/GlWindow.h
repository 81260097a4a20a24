// An SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where the desktop profile is
// refused), loaded through libepoxy. Offscreen windows use SDL's offscreen video driver, so
// frames render with no display at all (tests, CI, screenshots).
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

struct WindowOptions {
    int width = 540;   ///< Pixels (portrait phone aspect by default).
    int height = 960;  ///< Pixels.
    bool offscreen = false;
    bool vsync = true;
    bool resizable = true;
    std::string title = "Brelka";
};

class GlWindow {
public:
    /// Null with a one-line reason when there is no display, no video driver or no GL.
    static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Pixels of the framebuffer now (follows resizes).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Whether the context speaks OpenGL ES (shaders then take the ES header).
    bool gles() const { return gles_; }
    void Swap();
    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
};

/// Whether a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

}  // namespace platform
