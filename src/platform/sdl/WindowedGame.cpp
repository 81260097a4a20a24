#include "platform/sdl/WindowedGame.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PngFile.h"
#include "platform/gl/RenderSystem.h"
#include "platform/gl/UiPainter.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/ImGuiGui.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr,
                 "brelka: cannot open the game window: %s; run with --headless to play without one.\n",
                 what.c_str());
    return 1;
}

// Dear ImGui for the window's lifetime: its context, the SDL and GL back ends, the CJK font.
class DebugGuiLayer {
public:
    bool Open(const GlWindow& window, const std::filesystem::path& font, std::string& error) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // The common simplified Chinese set covers the log's texts at a few MiB of atlas; the
        // full range would take over a hundred.
        if (!io.Fonts->AddFontFromFileTTF(font.string().c_str(), 16.0f, nullptr,
                                          io.Fonts->GetGlyphRangesChineseSimplifiedCommon())) {
            error = "the font " + font.string() + " cannot be read";
            ImGui::DestroyContext();
            return false;
        }
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
        ImGui_ImplOpenGL3_Init(window.gles() ? "#version 300 es" : "#version 330 core");
        open_ = true;
        return true;
    }
    ~DebugGuiLayer() {
        if (!open_)
            return;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    bool open() const { return open_; }
    void NewFrame() {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
    }
    void Draw() {
        ImGui::Render();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

private:
    bool open_ = false;
};

// Everything a windowed run holds, torn down in reverse order while the context is current.
class Session {
public:
    Session(World& world) : world_(world), input_(world) {}
    ~Session() {
        if (gui_)
            gui_->SetBackend(nullptr);
        if (renderSystem_)
            renderSystem_->Detach();
        world_.SetInputBackend(&world_.scriptedInput());
        input_.SetEventHook(nullptr);
        debugGui_.reset();
        uiPainter_.reset();
        textures_.reset();
        glyphs_.reset();
        renderer_.reset();
        window_.reset();
    }

    int Run(const WindowedOptions& options) {
        std::string error;
        if (!std::filesystem::exists(options.font))
            return Fail("the font " + options.font.string() + " is missing");
        window_ = GlWindow::Open(options.window, error);
        if (!window_)
            return Fail(error);
        renderer_ = GlRenderer::Create(window_->gles(), error);
        if (!renderer_)
            return Fail(error);
        renderSystem_ = &world_.AddSystem<RenderSystem>(world_);
        renderSystem_->Attach(*renderer_);
        glyphs_ = GlyphAtlas::Open(options.font, error);
        if (!glyphs_)
            return Fail(error);
        textures_ = std::make_unique<GlTextureCache>(world_);
        uiPainter_ = std::make_unique<UiPainter>(world_, *glyphs_, *textures_);
        UiPainter* painter = uiPainter_.get();
        renderSystem_->AddPainter([painter](SpriteBatch& batch) { painter->Paint(batch); });
        if (options.debugGui) {
            debugGui_ = std::make_unique<DebugGuiLayer>();
            if (!debugGui_->Open(*window_, options.font, error))
                return Fail(error);
            gui_ = &world_.AddSystem<GuiSystem>(world_);
            gui_->SetBackend(&imgui_);
            input_.SetEventHook([](const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
        }
        if (options.onRenderReady)
            options.onRenderReady(*renderSystem_);
        world_.SetInputBackend(options.input ? options.input : &input_);
        return Loop(options);
    }

private:
    void SyncSizes() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
        const int dw = window_->drawableWidth(), dh = window_->drawableHeight();
        input_.SetSizes(dw, dh, ww, wh);
        world_.screen().width = dw;
        world_.screen().height = dh;
    }

    int Loop(const WindowedOptions& options) {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
            input_.PumpEvents();
            if (world_.isQuitting() || world_.application().quitRequested())
                break;
            if (input_.minimized() && !world_.application().runInBackground && !options.window.offscreen) {
                // Nothing to show: wait for the window to come back instead of spinning.
                SDL_WaitEventTimeout(nullptr, 100);
                last = Clock::now();
                --frame;
                continue;
            }
            SyncSizes();
            if (debugGui_)
                debugGui_->NewFrame();
            const auto now = Clock::now();
            const double delta = std::chrono::duration<double>(now - last).count();
            last = now;
            world_.Step(delta);
            if (debugGui_) {
                debugGui_->Draw();
                renderer_->device().Invalidate();
            }
            const bool lastFrame = options.frames > 0 && frame + 1 == options.frames;
            const bool every = options.screenshotEvery > 0 && (frame + 1) % options.screenshotEvery == 0;
            if ((lastFrame || every) && !options.screenshot.empty()) {
                std::vector<std::uint8_t> pixels;
                renderer_->ReadPixels(pixels);
                std::string error;
                std::filesystem::path file = options.screenshot;
                if (every && !lastFrame) {
                    char number[16];
                    std::snprintf(number, sizeof number, "-%06d", frame + 1);
                    file.replace_filename(file.stem().string() + number + file.extension().string());
                }
                if (!WritePng(file, renderer_->width(), renderer_->height(), pixels, error)) {
                    std::fprintf(stderr, "brelka: %s\n", error.c_str());
                    return 1;
                }
            }
            window_->Swap();
            Pace(world_.application().targetFrameRate(), options, now);
        }
        return 0;
    }

    // Vsync paces a visible window; without it (offscreen, or a driver that ignores it) a
    // target frame rate is kept by sleeping.
    static void Pace(int targetFps, const WindowedOptions& options,
                     std::chrono::steady_clock::time_point start) {
        if (targetFps <= 0 || options.window.offscreen)
            return;
        const auto budget = std::chrono::duration<double>(1.0 / targetFps);
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent < budget)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
    }

    World& world_;
    SdlInput input_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<DebugGuiLayer> debugGui_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<UiPainter> uiPainter_;
    RenderSystem* renderSystem_ = nullptr;
    GuiSystem* gui_ = nullptr;
    ImGuiGui imgui_;
};

}  // namespace

int RunWindowed(World& world, const WindowedOptions& options) {
    Session session(world);
    return session.Run(options);
}

int RunScreenshot(World& world, const std::filesystem::path& file, int frames, WindowedOptions options) {
    options.window.offscreen = true;
    options.frames = frames < 1 ? 1 : frames;
    options.screenshot = file;
    Session session(world);
    return session.Run(options);
}

}  // namespace platform
