// Sprite atlases, images that name sprites, and a user-interface document read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiTest.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace brelka::test {
namespace {

using namespace platform;

class SpriteAtlasTest : public UiTest {
protected:
    SpriteAtlasTest() {
        // Atlas names and scenes are looked up under this folder alone, so the root must be set
        // before a test loads anything.
        world().application().SetAssetRoots({std::filesystem::path(BRELKA_TEST_DATA_DIR) / "ui"});
    }
};

// The parser needs no world, so this test and the next run without the fixture.
TEST(SpriteAtlasParse, GivesEachSpriteItsPixelsAndImageFractions) {
    auto result = SpriteAtlas::Parse(R"({"image": "a.png", "size": [200, 100],
        "sprites": {"coin": [0, 0, 50, 50], "bar": [50, 25, 150, 75]}})",
                                     "a.json");
    ASSERT_TRUE(result.atlas) << result.error;
    EXPECT_EQ(result.atlas->imagePath(), "a.png");
    EXPECT_EQ(result.atlas->size(), 2u);
    auto bar = result.atlas->GetSprite("bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->rect, (Rect{50, 25, 150, 75}));
    // The fractions are the pixels divided by the image's size: 50 / 200 and 25 / 100, then 150 /
    // 200 and 75 / 100. The vertical axis keeps the direction of the pixel rectangle; turned over,
    // y would be 0 here. These values are exact in floating point, so they can be compared without
    // a tolerance.
    EXPECT_EQ(bar->uv, (Rect{0.25f, 0.25f, 0.75f, 0.75f}));
    // A sprite refers back to the atlas it came from, so whoever holds one can reach its image.
    EXPECT_EQ(bar->atlas, result.atlas);
    EXPECT_FALSE(result.atlas->GetSprite("sword"));
}

TEST(SpriteAtlasParse, RefusesADamagedDocumentNamingTheFileAndTheField) {
    struct Case {
        const char* text;
        // Only a part of the message has to match. Most cases give its start, the file and the
        // field; the others give the reason, as with the sprite at x = 6 and 5 wide, which ends at
        // 11 in an image of 10.
        const char* error;
    };
    const Case cases[] = {
        {"{", "a.json: not a JSON document"},
        {"[1]", "a.json: expected a record"},
        {R"({"size": [1, 1], "sprites": {}})", "a.json: field 'image'"},
        {R"({"image": "a.png", "size": [0, 5], "sprites": {}})", "a.json: field 'size'"},
        {R"({"image": "a.png", "size": [10.5, 5], "sprites": {}})", "a.json: field 'size'"},
        {R"({"image": "a.png", "size": [10, 10]})", "a.json: field 'sprites'"},
        {R"({"image": "a.png", "size": [10, 10], "sprites": {"c": [0, 0, 5]}})", "a.json: field 'sprites.c'"},
        {R"({"image": "a.png", "size": [10, 10], "sprites": {"c": [-1, 0, 5, 5]}})",
         "a.json: field 'sprites.c'"},
        {R"({"image": "a.png", "size": [10, 10], "sprites": {"c": [6, 0, 5, 5]}})",
         "outside the 10 x 10 image"},
        {R"({"image": "a.png", "size": [10, 10], "sprites": {"c": [0, 0, 0, 5]}})", "empty"},
        {R"({"image": "a.png", "size": [10, 10], "sprites": {"c": [0, 0, 3e9, 5]}})",
         "a.json: field 'sprites.c'"},
    };
    for (const Case& c : cases) {
        // The name passed here is used only to label errors. A damaged document gives no atlas at
        // all, even when a single sprite is at fault.
        auto result = SpriteAtlas::Parse(c.text, "a.json");
        EXPECT_FALSE(result.atlas) << c.text;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.text << " gave: " << result.error;
    }
}

// SetSprite reports success through its result. A failure also clears the picture and logs a
// message with the object's path, so a wrong name can be traced to its place in the hierarchy.
TEST_F(SpriteAtlasTest, AnImageShowsANamedSpriteOrStaysBlankWithAMessageNamingItself) {
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect(canvas, "Icon", {0, 0}, {0, 0}, {10, 10})->gameObject()->AddComponent<Image>();
    EXPECT_TRUE(image->SetSprite("TestAtlas", "coin"));
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->rect, (Rect{0, 0, 64, 64}));
    EXPECT_EQ(image->spriteName(), (SpriteName{"TestAtlas", "coin"}));

    // The atlas loads but lacks this sprite, which is a warning. The atlas that cannot be loaded,
    // further down, is an error.
    EXPECT_FALSE(image->SetSprite("TestAtlas", "sword"));
    EXPECT_FALSE(image->sprite()) << "blank, not the previous sprite";
    EXPECT_TRUE(console().Contains("object 'Canvas/Icon'", LogType::Warning));
    EXPECT_TRUE(console().Contains("no sprite 'sword'", LogType::Warning));

    EXPECT_FALSE(image->SetSprite("NoSuchAtlas", "coin"));
    // The image was blank already, so this only shows that a failed load does not bring a picture
    // back.
    EXPECT_FALSE(image->sprite());
    EXPECT_TRUE(console().Contains("atlas 'NoSuchAtlas' did not load", LogType::Error));

    EXPECT_TRUE(image->SetSprite("", ""));
    EXPECT_FALSE(image->sprite());
}

// The test makes no canvas or event system itself: all it checks, the final click included, has to
// come from the loaded document.
TEST_F(SpriteAtlasTest, AUserInterfaceDocumentLoadsItsControlsWithTheirFields) {
    Scene* scene = SceneManager::Of(world()).LoadScene("Panel");
    ASSERT_NE(scene, nullptr);
    // One frame passes before the controls are read, so that those that update with frames have
    // settled.
    Frames(1);
    auto* canvas = world().FindObjectOfType<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 1);

    GameObject* buy = world().Find("Canvas/Buy");
    ASSERT_NE(buy, nullptr);
    auto* image = buy->GetComponent<Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->name, "gun");
    EXPECT_EQ(image->color, (Color{1, 0.8f, 0, 1}));
    // The button's reference to its graphic must lead to the image on the same object, not to a
    // copy.
    EXPECT_EQ(buy->GetComponent<Button>()->targetGraphic.Get(), image);
    // Bottom centre, 100 units up, on a 1080 x 1920 screen at a scale of 1.
    EXPECT_EQ(buy->GetComponent<RectTransform>()->pixelRect(), (Rect{390, 100, 300, 120}));
    auto* label = world().Find("Canvas/Buy/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "购买");
    EXPECT_EQ(label->fontSize, 48);

    auto* slider = world().Find("Canvas/Bar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_FLOAT_EQ(slider->fillRect->canvasRect().width, 200);
    EXPECT_FLOAT_EQ(world().Find("Canvas/Bar/Fill")->GetComponent<Image>()->fillAmount(), 0.25f);

    auto* toggle = world().Find("Canvas/Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // The mark follows the value read from the document, though nothing has called SetIsOn.
    EXPECT_TRUE(toggle->graphic->enabled());

    int clicks = 0;
    buy->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    // The button covers x 390 to 690 and y 100 to 220, so this point is well within it.
    Tap({540, 150});
    EXPECT_EQ(clicks, 1);
}

// Sprites are resolved while the scene loads, so the messages are there without a frame. They
// begin with the document's path under the asset root, which an image changed from code has no use
// for.
TEST_F(SpriteAtlasTest, ADocumentWithBadSpritesLoadsAndNamesTheDocumentAndObjectOfEach) {
    Scene* scene = SceneManager::Of(world()).LoadScene("BadSprites");
    ASSERT_NE(scene, nullptr) << "a bad sprite costs only that picture";
    EXPECT_FALSE(world().Find("Canvas/Unknown")->GetComponent<Image>()->sprite());
    EXPECT_FALSE(world().Find("Canvas/NoAtlas")->GetComponent<Image>()->sprite());
    // A good sprite in the same document still loads, so one failure does not stop the rest.
    EXPECT_TRUE(world().Find("Canvas/Fine")->GetComponent<Image>()->sprite());
    EXPECT_TRUE(
        console().Contains("scenes/BadSprites.scene.json: object 'Canvas/Unknown'", LogType::Warning));
    EXPECT_TRUE(console().Contains("scenes/BadSprites.scene.json: object 'Canvas/NoAtlas'", LogType::Error));
}

TEST_F(SpriteAtlasTest, ADocumentThatSkipsBrokenReferencesLoadsWithoutThemAndNamesEach) {
    // The scene has to exist before going on, because the lookups below use the found objects
    // unchecked.
    ASSERT_NE(SceneManager::Of(world()).LoadScene("BrokenReference"), nullptr);
    EXPECT_NE(world().Find("Canvas/Good")->GetComponent<Button>()->targetGraphic.Get(), nullptr);
    // The control itself is kept and only its reference stays null.
    EXPECT_EQ(world().Find("Canvas/Bad")->GetComponent<Button>()->targetGraphic.Get(), nullptr);
    EXPECT_TRUE(console().Contains(
        "scenes/BrokenReference.scene.json: object 'Canvas/Bad', field 'Button.targetGraphic'",
        LogType::Error));

    // Here the load returns no scene, and the caller learns the field from this record. It has the
    // form component, dot, field, as in the logged message above.
    LoadError error;
    EXPECT_EQ(SceneManager::Of(world()).LoadScene("StrictReference", &error), nullptr) << "the default fails";
    EXPECT_EQ(error.field, "Button.targetGraphic");
}

}  // namespace
}  // namespace brelka::test
