// Materials: properties by name and id, copies that do not share state, documents with their
// errors, and loading by path.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/render/Material.h"
#include "support/JsonMutations.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

class MaterialTest : public brelka::test::WorldTest {};

TEST_F(MaterialTest, PropertiesAreTheSameByNameAndById) {
    Material m("Dissolve");
    m.SetColor("_MainColor", Color::Red());
    m.SetFloat(Material::PropertyToID("_Threshold"), 0.25f);
    EXPECT_EQ(m.GetColor(Material::PropertyToID("_MainColor")), Color::Red());
    EXPECT_EQ(m.GetFloat("_Threshold"), 0.25f);
    EXPECT_TRUE(m.HasProperty("_Threshold"));
    EXPECT_TRUE(m.HasColor("_MainColor"));
    EXPECT_FALSE(m.HasFloat("_MainColor"));  // colours and floats are separate kinds
    m.SetFloat("_Threshold", 1);
    EXPECT_EQ(m.floats().size(), 1u);
    EXPECT_EQ(m.floats()[0].name, "_Threshold");
}

TEST_F(MaterialTest, MissingPropertiesReadAsZeroWithAWarning) {
    Material m("Plain");
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::Clear());
    EXPECT_TRUE(console().Contains("Material 'Plain' has no colour property '_BaseColor'", LogType::Warning));
    console().Clear();
    m.GetColor("_BaseColor");
    EXPECT_TRUE(console().entries().empty());  // said once
    EXPECT_EQ(m.GetFloat(Material::PropertyToID("_Value")), 0.0f);
    EXPECT_TRUE(console().Contains("has no float property '#", LogType::Warning));
    EXPECT_EQ(m.GetTexture("_MainTex"), "");
}

TEST_F(MaterialTest, ACopyIsIndependentOfItsSource) {
    Material source("Death", "Dissolve");
    source.SetColor("_MainColor", Color::Blue());
    source.SetFloat("_Threshold", 0);
    Material copy(source);
    copy.SetFloat("_Threshold", 1);
    copy.SetColor("_MainColor", Color::Green());
    EXPECT_EQ(source.GetFloat("_Threshold"), 0.0f);
    EXPECT_EQ(source.GetColor("_MainColor"), Color::Blue());
    EXPECT_EQ(copy.name(), "Death");
    EXPECT_EQ(copy.shader(), "Dissolve");
}

TEST_F(MaterialTest, DocumentsGiveNamedPropertiesAndBadOnesNameTheField) {
    auto ok = Material::Parse(
        R"({"name": "Enemy", "shader": "Lit", "colors": {"_BaseColor": [1, 0.5, 0], "_Tint": [0, 0, 0, 0.5]},
            "floats": {"_Threshold": 0.75}, "textures": {"_MainTex": "Textures/Enemy.png"}})",
        "Materials/Enemy.mat.json");
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_EQ(ok.material->name(), "Enemy");
    EXPECT_EQ(ok.material->GetColor("_BaseColor"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(ok.material->GetColor("_Tint").a, 0.5f);
    EXPECT_EQ(ok.material->GetFloat("_Threshold"), 0.75f);
    EXPECT_EQ(ok.material->GetTexture("_MainTex"), "Textures/Enemy.png");

    struct Case {
        const char* doc;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": )", "m.json: not valid JSON"},
        {R"({"floats": {"_Threshold": 1e400}})", "m.json: not valid JSON"},
        {R"("text")", "m.json: document: expected an object"},
        {R"({"colour": {}})", "m.json: colour: unknown field"},
        {R"({"name": 3})", "m.json: name: expected a string"},
        {R"({"colors": {"_BaseColor": [1, 0]}})", "m.json: colors._BaseColor: expected a colour"},
        {R"({"colors": {"_BaseColor": [1, "0", 0]}})", "m.json: colors._BaseColor[1]: expected a number"},
        {R"({"floats": {"_Threshold": "0.5"}})", "m.json: floats._Threshold: expected a number"},
        {R"({"floats": []})", "m.json: floats: expected an object"},
        {R"({"floats": {"_Threshold": 1e300}})", "m.json: floats._Threshold: out of range"},
        {R"({"colors": {"_BaseColor": [1, -1e300, 0]}})", "m.json: colors._BaseColor[1]: out of range"},
        {R"({"textures": {"_MainTex": 4}})", "m.json: textures._MainTex: expected a resource path"},
    };
    for (const Case& c : cases) {
        auto r = Material::Parse(c.doc, "m.json");
        EXPECT_FALSE(r) << c.doc;
        EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << r.error;
    }
}

// Every node of a valid material replaced in turn by a value of every JSON kind: each parse
// either succeeds or fails with an error that names the file, and none throws.
TEST_F(MaterialTest, NoValueInAnyPlaceOfADocumentBreaksItsParse) {
    using Json = nlohmann::ordered_json;
    const Json original = Json::parse(
        R"({"name": "Enemy", "shader": "Lit", "colors": {"_BaseColor": [1, 0.5, 0], "_Tint": [0, 0, 0, 0.5]},
            "floats": {"_Threshold": 0.75}, "textures": {"_MainTex": "Textures/Enemy.png"}})");
    ASSERT_TRUE(Material::Parse(original.dump(), "m.json")) << "the base document must be valid";

    int failures = 0;
    brelka::test::ForEachJsonMutation(original, [&](const Json& doc, const std::string& at) {
        Material::LoadResult result;
        EXPECT_NO_THROW(result = Material::Parse(doc.dump(), "m.json")) << at;
        if (!result) {
            ++failures;
            EXPECT_EQ(result.error.rfind("m.json: ", 0), 0u) << at << ": " << result.error;
        }
    });
    EXPECT_GT(failures, 0);
}

TEST_F(MaterialTest, LoadingByPathSharesOneMaterialPerPath) {
    auto root = dataDir() / "assets";
    std::filesystem::create_directories(root / "Materials");
    std::ofstream(root / "Materials" / "Hit.mat.json") << R"({"colors": {"_BaseColor": [1, 1, 1, 1]}})";
    world().application().SetAssetRoots({root});
    auto a = Material::Load(world(), "Materials/Hit.mat.json");
    ASSERT_TRUE(a) << a.error;
    EXPECT_EQ(a.material->name(), "Materials/Hit.mat.json");
    auto b = Material::Load(world(), "Materials/Hit.mat.json");
    EXPECT_EQ(a.material, b.material);
    auto missing = Material::Load(world(), "Materials/None.mat.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Materials/None.mat.json"), std::string::npos);
}

}  // namespace
