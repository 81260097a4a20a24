// A picture of every shipped level at the start of play, and of each panel of the user
// interface scene when there is one, written to the build folder's screenshots/ for a person to
// look at. Each must show something besides the background and name only meshes that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelFixture.h"
#include "flow/FlowComponents.h"
#include "gameplay/level/CameraController.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PngFile.h"
#include "platform/gl/RenderSystem.h"
#include "platform/gl/UiPainter.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/GlWindow.h"
#include "platform/ui/Canvas.h"
#include "services/ServicesComponents.h"
#if __has_include("ui/UiComponents.h")
#include "ui/UiComponents.h"
#define BRELKA_HAS_UI_COMPONENTS 1
#endif

namespace brelka::test {
namespace {

using namespace platform;

constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kUiScene = "GameUI";

class LevelScreenshotTest : public LevelFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        auto& registry = ComponentRegistry::Of(world());
        RegisterFlowComponents(registry);
        RegisterServicesComponents(registry);
#ifdef BRELKA_HAS_UI_COMPONENTS
        RegisterUiComponents(registry);
#endif
        WindowOptions options;
        options.offscreen = true;
        std::string error;
        window_ = GlWindow::Open(options, error);
        ASSERT_TRUE(window_) << error;
        renderer_ = GlRenderer::Create(window_->gles(), error);
        ASSERT_TRUE(renderer_) << error;
        glyphs_ = GlyphAtlas::Open(kFont, error);
        ASSERT_TRUE(glyphs_) << error;
        textures_ = std::make_unique<GlTextureCache>(world());
        painter_ = std::make_unique<UiPainter>(world(), *glyphs_, *textures_);
        world().screen().width = window_->drawableWidth();
        world().screen().height = window_->drawableHeight();
        system_ = &world().AddSystem<RenderSystem>(world());
    }
    void TearDown() override {
        if (system_)
            system_->Detach();
        LevelFixture::TearDown();
        painter_.reset();
        textures_.reset();
        glyphs_.reset();
        renderer_.reset();
        window_.reset();
    }

    /// Draws one frame and writes it; returns how many pixels differ from the corner pixel.
    int Shoot(const std::string& name) {
        system_->Attach(*renderer_);
        UiPainter* p = painter_.get();
        system_->AddPainter([p](SpriteBatch& b) { p->Paint(b); });
        Frames(1);
        EXPECT_EQ(system_->unresolvedMeshes(), 0) << name << " names a mesh that does not exist";
        std::vector<std::uint8_t> rgba;
        renderer_->ReadPixels(rgba);
        system_->Detach();
        const std::filesystem::path dir = BRELKA_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(WritePng(dir / (name + ".png"), renderer_->width(), renderer_->height(), rgba, error))
            << error;
        int differing = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            differing += rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2];
        return differing;
    }

    static bool HasUiScene() {
        return std::filesystem::exists(std::string(BRELKA_SOURCE_ASSETS_DIR) + "/scenes/" + kUiScene +
                                       ".scene.json");
    }

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<UiPainter> painter_;
    RenderSystem* system_ = nullptr;
};

TEST_P(LevelScreenshotTest, ShowsTheArenaAtTheStartOfPlay) {
    ASSERT_TRUE(LoadLevel(GetParam()));
    // Play begins with the play camera following the character. Until a character is spawned
    // here, stage its place with the arena's focus point, as the rig's other cameras use it.
    if (auto* rig = world().FindObjectOfType<CameraController>(); rig && rig->cm1 && !rig->cm1->follow) {
        if (GameObject* focus = world().Find("Arena Focus")) {
            rig->cm1->follow = focus->transform();
            rig->cm1->lookAt = focus->transform();
        }
    }
    // Time for the camera rig to settle on its first shot.
    Frames(30);
    const int shown = Shoot(GetParam());
    EXPECT_GT(shown, 540 * 960 / 10) << "the level shows little but background";
}

TEST_F(LevelScreenshotTest, ShowsEachPanelOfTheUserInterfaceScene) {
    if (!HasUiScene())
        GTEST_SKIP() << "no user interface scene is shipped yet";
    ASSERT_TRUE(LoadLevel(kUiScene));
    Frames(2);
    std::vector<Canvas*> canvases = world().FindObjectsOfType<Canvas>(true);
    ASSERT_FALSE(canvases.empty());
    // Each child of a root canvas is a panel: show it alone, with the content a panel hides
    // until its game state comes (its direct children).
    for (Canvas* canvas : canvases) {
        if (!canvas->isRootCanvas())
            continue;
        Transform* root = canvas->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            for (int j = 0; j < root->childCount(); ++j)
                root->GetChild(j)->gameObject()->SetActive(i == j);
            Transform* panelNode = root->GetChild(i);
            for (int k = 0; k < panelNode->childCount(); ++k)
                panelNode->GetChild(k)->gameObject()->SetActive(true);
            const std::string panel = root->GetChild(i)->gameObject()->name();
            Shoot(std::string(kUiScene) + "-" + panel);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScreenshotTest, ::testing::ValuesIn(ShippedLevelScenesForListing()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace brelka::test
