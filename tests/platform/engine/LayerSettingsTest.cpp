/*
 * Feeds layer settings documents to ApplyLayerSettings and checks what they do to the world's
 * layer names and to the ignored pairs kept by Physics. One good document must set both, a table
 * of faulty ones must set neither, and the last test goes through InstallEngine to the project's
 * own document.
 */
#include "platform/engine/LayerSettings.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "support/WorldTest.h"

namespace {

using brelka::test::WorldTest;
using platform::ApplyLayerSettings;
using platform::LoadError;

class LayerSettingsTest : public WorldTest {};

TEST_F(LayerSettingsTest, NamesLayersAndMakesTheListedPairsPassThroughEachOther) {
    LoadError error;
    // Pairs go by name and in either order: ["Shot", "Hero"] is asked for below as (8, 9).
    // "Default" is not in the list, yet it resolves to layer 0.
    ASSERT_TRUE(ApplyLayerSettings(world(),
                                   R"({"layers": [{"index": 8, "name": "Hero"}, {"index": 9, "name": "Shot"}],
                                       "ignoreCollisions": [["Shot", "Hero"], ["Shot", "Default"]]})",
                                   "Layers.json", &error))
        << error.ToString();
    EXPECT_EQ(world().layers().NameToLayer("Hero"), 8);
    EXPECT_EQ(world().layers().NameToLayer("Shot"), 9);
    EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(platform::Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(8, 0));
}

TEST_F(LayerSettingsTest, AFaultyDocumentNamesTheEntryAndChangesNothing) {
    struct Case {
        const char* text;
        const char* field;
    };
    // An empty field means the document as a whole is at fault. A repeated index is blamed on the
    // second entry, layers[1]. In the last two rows the layers are valid, so the pairs must be
    // checked before a name is stored.
    const Case cases[] = {
        {"[]", ""},
        {"{not json", ""},
        {R"({"layers": {}})", "layers"},
        {R"({"layers": [{"index": 32, "name": "Hero"}]})", "layers[0].index"},
        {R"({"layers": [{"index": 8, "name": ""}]})", "layers[0].name"},
        {R"({"layers": [{"index": 8}]})", "layers[0]"},
        {R"({"layers": [{"index": 8, "name": "Hero"}, {"index": 8, "name": "Shot"}]})", "layers[1]"},
        {R"({"layers": [{"index": 8, "name": "UI"}]})", "layers"},
        {R"({"layers": [{"index": 8, "name": "Hero"}], "ignoreCollisions": [["Hero", "Nobody"]]})",
         "ignoreCollisions[0]"},
        {R"({"layers": [{"index": 8, "name": "Hero"}], "ignoreCollisions": [["Hero"]]})",
         "ignoreCollisions[0]"},
    };
    for (const Case& c : cases) {
        LoadError error;
        EXPECT_FALSE(ApplyLayerSettings(world(), c.text, "Layers.json", &error)) << c.text;
        EXPECT_EQ(error.file, "Layers.json");
        EXPECT_EQ(error.field, c.field) << c.text;
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(world().layers().NameToLayer("Hero"), -1) << c.text;
        EXPECT_FALSE(platform::Physics::GetIgnoreLayerCollision(8, 8)) << c.text;
    }
}

TEST_F(LayerSettingsTest, InstallingTheEngineAppliesTheProjectsLayers) {
    platform::InstallEngine(world());
    // At least 8 also rules out -1, the answer for an unknown name.
    for (const char* name : {"Character", "Enemy", "Bullet", "Obstacle", "Ground"})
        EXPECT_GE(world().layers().NameToLayer(name), 8) << name;
    EXPECT_FALSE(console().Contains("Layers.json")) << "no fault reported";
}

}  // namespace
