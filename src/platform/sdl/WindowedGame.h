// The windowed game's frame loop: a window (or an offscreen surface), the GL renderer fed by
// the world's render system, SDL input, and Dear ImGui over it for the log window and the
// debug overlays. The world's measured frame time feeds its clock (make the world with
// fixedFrameDelta 0 to run on real time; a fixed-delta world keeps its fixed steps).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/sdl/GlWindow.h"

namespace platform {

class InputBackend;
class RenderSystem;
class World;

struct WindowedOptions {
    WindowOptions window;
    /// Frames to run, then return; 0 runs until the world or the window asks to quit.
    int frames = 0;
    /// When set, the last frame is written there as a PNG.
    std::filesystem::path screenshot;
    /// With a screenshot file: also every this many frames, as FILE-NNNNNN.png (frame number).
    int screenshotEvery = 0;
    /// Feeds the world instead of the window's own input (a scripted player in view); the
    /// window's events (quit, minimise) are still handled. Null: the window's input.
    InputBackend* input = nullptr;
    /// Dear ImGui in the window (the on-screen log and debug overlays).
    bool debugGui = true;
    /// The CJK font for texts and the debug GUI.
    std::filesystem::path font = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    /// Called once the renderer is up, before the first frame (add painters, glyph texts).
    std::function<void(RenderSystem&)> onRenderReady;
};

/// Runs the world in a window until it quits or the frames are done. Returns 0; or 1 after one
/// line on standard error that names what is missing (display, GL, font) and suggests
/// --headless.
int RunWindowed(World& world, const WindowedOptions& options);

/// Renders `frames` frames offscreen (no display needed) at the window size of the options and
/// writes the last one to `file` as a PNG. Returns 0, or 1 after one line on standard error.
int RunScreenshot(World& world, const std::filesystem::path& file, int frames, WindowedOptions options = {});

}  // namespace platform
