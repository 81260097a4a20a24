// Loading scene documents: every kind of field, references by id, asset references through
// registered loaders, and one clear error for each kind of bad document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "SceneTestTypes.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneManager.h"
#include "support/JsonMutations.h"

namespace brelka::test {
namespace {

using namespace platform;
using ::testing::HasSubstr;

// Loads JSON scenes through the scene manager and checks either the objects they produce or the
// LoadError they fill in. Good documents come from the fixtures and are compared value by value,
// with root objects looked up by name, where the first match wins and null means none. Bad
// documents are written to a temporary asset root listed before the fixtures, and must give a null
// scene, a located error and an unchanged world. A table supplies one document per kind of fault;
// further tests push the nesting depth and mutate a valid document node by node.
GameObject* RootNamed(Scene& scene, const std::string& name) {
    for (GameObject* go : scene.GetRootGameObjects())
        if (go->name() == name)
            return go;
    return nullptr;
}

// The expected values mirror scenes/Fields.scene.json, so the document and this test have to be
// changed together.
TEST_F(SceneTest, ASceneDocumentSetsEveryKindOfFieldAndResolvesItsReferences) {
    LoadError error;
    Scene* scene = scenes().LoadScene("Fields", &error);
    ASSERT_NE(scene, nullptr) << error.ToString();
    EXPECT_TRUE(scene->isLoaded());
    GameObject* spawnerObject = RootNamed(*scene, "Spawner");
    GameObject* boss = RootNamed(*scene, "Boss");
    ASSERT_NE(spawnerObject, nullptr);
    ASSERT_NE(boss, nullptr);

    Transform* t = spawnerObject->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    // The angle is compared with a tolerance because it passes through a rotation and back, while
    // position and scale are expected to come through exactly.
    EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(spawnerObject->tag(), "Respawn");
    EXPECT_EQ(spawnerObject->layer(), 3);
    ASSERT_EQ(t->childCount(), 1);
    EXPECT_EQ(t->GetChild(0)->localPosition(), Vector3(0, 0, 1));

    auto* s = spawnerObject->GetComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->interval, 1.5f);
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(s->label, "north gate");
    EXPECT_TRUE(s->looping);
    EXPECT_EQ(s->offset, Vector3(0.5f, 0, -1));
    // 128 / 255 is about 0.502, an eight-bit channel scaled to the range 0 to 1. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(s->tint, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(s->glow, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(s->kind, SpawnKind::Burst);
    EXPECT_EQ(s->delays, (std::vector<float>{0.5f, 1, 2}));
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // reading such a list cannot go through a plain bool& as it can for other element types.
    EXPECT_EQ(s->flags, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(s->waves.size(), 2u);
    EXPECT_EQ(s->waves[0].count, 3);
    // References inside a list of records have to be resolved like those at the top level of a
    // component.
    EXPECT_EQ(s->waves[0].leader.Get(), boss);
    EXPECT_FLOAT_EQ(s->waves[1].delay, 1.25f);
    EXPECT_EQ(s->waves[1].points, (std::vector<Vector3>{{1, 0, 1}, {2, 0, 2}}));
    EXPECT_EQ(s->waves[1].leader.Get(), nullptr);

    // By object id, by component id, by object id for a component field, and a transform.
    auto movers = boss->GetComponents<Mover>();
    // Boss carries two Movers so that the two ways of naming one can be told apart: a component id
    // picks exactly the second, while an object id used for a component field gives the first.
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_EQ(s->target.Get(), boss);
    EXPECT_EQ(s->home.Get(), movers[1]);
    EXPECT_EQ(s->follow.Get(), movers[0]);
    EXPECT_EQ(s->look.Get(), t->GetChild(0));
    EXPECT_FLOAT_EQ(movers[0]->speed, 7);
    EXPECT_FALSE(movers[1]->enabled());

    // The mask has one bit per layer index: layers 4 and 5 give 16 + 32 = 48.
    EXPECT_EQ(s->hitMask, (1 << 4) | (1 << 5));
    ASSERT_NE(s->material, nullptr);
    EXPECT_EQ(s->material->colour, Color::Red());
    ASSERT_NE(s->enemy, nullptr);
    EXPECT_EQ(s->enemy->name(), "Enemy");
    // This compares pointers, not names: a prefab reached through a model field and through a
    // prefab field must be the same object, not two equal copies.
    EXPECT_EQ(s->model.prefab, s->enemy) << "one path, one shared asset";

    // Awake ran after every field and reference was set; the inactive object did not wake.
    EXPECT_TRUE(s->awoken);
    // These two fields hold what Awake saw, so they would expose values or references that were
    // filled in too late, which the checks above cannot do.
    EXPECT_EQ(s->countAtAwake, 4);
    EXPECT_TRUE(s->targetAtAwake);
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_THAT(lifecycle(), ::testing::IsEmpty());
}

TEST_F(SceneTest, FieldsADocumentLeavesOutKeepTheirDefaults) {
    Scene* scene = scenes().LoadScene("Arena");
    ASSERT_NE(scene, nullptr);
    auto spawners = world().FindObjectsOfType<Spawner>();
    ASSERT_EQ(spawners.size(), 2u);
    EXPECT_FLOAT_EQ(spawners[0]->interval, 9);
    EXPECT_EQ(spawners[0]->label, "unnamed");
    EXPECT_EQ(spawners[0]->count, 2);
    EXPECT_EQ(spawners[0]->material, nullptr);
}

TEST_F(SceneTest, AnEmptySceneDocumentLoadsAnEmptyScene) {
    Scene* scene = scenes().LoadScene("Empty");
    // An empty document is a valid scene, so the result is a scene without roots rather than null.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->rootCount(), 0);
}

// --- Bad documents ---------------------------------------------------------------------------

struct BadDocument {
    // Also the source of the test's name, with everything but letters and digits dropped, so two
    // entries must differ in more than spaces or punctuation.
    const char* what;
    const char* text;
    // Names from the root down, joined by slashes, as in Root/Arm. Empty when the fault cannot be
    // tied to an object.
    const char* object;
    // Path to the value inside that object, with list indices from 0, as in
    // Spawner.waves[1].delay. Empty when the text is not valid JSON, as there is no field to point
    // to yet.
    const char* field;
    // A fragment matched anywhere in the message, so the wording around it may change; object and
    // field are compared whole.
    const char* message;
};

// Keep a single fault per entry, since the test expects one logged error and one location. The two
// kinds of oversized number fail at different stages: 1e400 exceeds a double, whose limit is about
// 1.8e308, so parsing itself fails and no field is known; 1e300 fits a double but not a float,
// whose limit is about 3.4e38, so it fails at the field and is located there.
const BadDocument kBadDocuments[] = {
    {"not JSON", R"({"objects": [ {"name": "A"} )", "", "", "not valid JSON at line 1"},
    {"JSON error on a later line", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "", "",
     "not valid JSON at line 3"},
    {"a number beyond a double", R"({"objects": [{"name": "P", "position": [0, 0, 1e400]}]})", "", "",
     "not valid JSON"},
    {"a top-level key nobody reads", R"({"objcts": []})", "", "objcts", "unknown field"},
    {"an object entry that is not a record", R"({"objects": [3]})", "", "objects[0]",
     "expected an object entry"},
    {"a rotation of four zeros", R"({"objects": [{"name": "P", "rotation": [0, 0, 0, 0]}]})", "P", "rotation",
     "non-zero length"},
    {"an object key nobody reads", R"({"objects": [{"name": "Player", "positon": [0, 0, 0]}]})", "Player",
     "positon", "unknown field"},
    {"a wrong type of object key", R"({"objects": [{"name": "Player", "position": "up"}]})", "Player",
     "position", "expected a list of 3 numbers"},
    {"an unknown component type", R"({"objects": [{"name": "Player", "components": [{"type": "Helth"}]}]})",
     "Player", "components[0].type", "unknown component type 'Helth'"},
    {"a component without a type", R"({"objects": [{"name": "Player", "components": [{"id": "x"}]}]})",
     "Player", "components[0].type", "needs a type"},
    {"fields that are not a record",
     R"({"objects": [{"name": "P", "components": [{"type": "Mover", "fields": 3}]}]})", "P", "Mover",
     "expected a record of fields"},
    {"an unknown field",
     R"({"objects": [{"name": "P", "components": [{"type": "Mover", "fields": {"sped": 2}}]}]})", "P",
     "Mover.sped", "unknown field"},
    {"a string for a number",
     R"({"objects": [{"name": "P", "components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})", "P",
     "Mover.speed", "expected a number, found a string"},
    {"a number beyond the float range",
     R"({"objects": [{"name": "P", "components": [{"type": "Mover", "fields": {"speed": -1e300}}]}]})", "P",
     "Mover.speed", "is out of range"},
    {"a vector element beyond the float range",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"offset": [1, 1e300, 2]}}]}]})",
     "P", "Spawner.offset", "element 1 is out of range"},
    {"a fraction for an integer",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"count": 2.5}}]}]})", "P",
     "Spawner.count", "expected an integer"},
    {"a bad value deep in a list of records",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"waves": [{}, {"delay": "x"}]}}]}]})",
     "P", "Spawner.waves[1].delay", "expected a number"},
    {"an unknown key in a nested record",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"waves": [{"cnt": 1}]}}]}]})",
     "P", "Spawner.waves[0].cnt", "unknown field"},
    {"a vector of the wrong size",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"offset": [1, 2]}}]}]})",
     "P", "Spawner.offset", "expected a list of 3 numbers"},
    {"a colour that is not one",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"tint": "#GG0000"}}]}]})",
     "P", "Spawner.tint", "expected a colour"},
    {"an unknown enumeration name",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"kind": "Huge"}}]}]})", "P",
     "Spawner.kind", "unknown value \"Huge\""},
    {"a reference to nothing",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"target": "ghost"}}]}]})",
     "P", "Spawner.target", "no object or component has the id 'ghost'"},
    {"a component reference to an object without that component",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"home": "plain"}}]},
                     {"name": "Plain", "id": "plain"}]})",
     "P", "Spawner.home", "has no Mover"},
    {"a component reference to a component of another type",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "id": "sp", "fields": {"home": "sp"}}]}]})",
     "P", "Spawner.home", "'sp' is a Spawner, not a Mover"},
    {"a reference in a list to nothing",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"waves": [{"leader": "x"}]}}]}]})",
     "P", "Spawner.waves[0].leader", "no object or component has the id 'x'"},
    {"an id used twice", R"({"objects": [{"name": "A", "id": "same"}, {"name": "B", "id": "same"}]})", "B",
     "id", "used twice"},
    {"an unknown layer in a mask",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"hitMask": ["Water", "Lava"]}}]}]})",
     "P", "Spawner.hitMask[1]", "no layer is named 'Lava'"},
    {"a number in a list of layer names",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"hitMask": ["Water", 4]}}]}]})",
     "P", "Spawner.hitMask[1]", "expected a layer name, found an integer"},
    {"a missing material",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"material": "materials/None"}}]}]})",
     "P", "Spawner.material", "cannot load material 'materials/None'"},
    {"a missing prefab",
     R"({"objects": [{"name": "P", "components": [{"type": "Spawner", "fields": {"enemy": "prefabs/None"}}]}]})",
     "P", "Spawner.enemy", "cannot load prefab 'prefabs/None'"},
    {"a fault in a child object",
     R"({"objects": [{"name": "Root", "children": [{"name": "Arm", "components": [{"type": "Mover", "fields": {"speed": true}}]}]}]})",
     "Root/Arm", "Mover.speed", "expected a number, found a bool"},
    {"an unknown layer name", R"({"objects": [{"name": "P", "layer": "Nowhere"}]})", "P", "layer",
     "no layer is named 'Nowhere'"},
    {"a prefab that contains itself", R"({"objects": [{"name": "L", "prefab": "prefabs/Loop.prefab.json"}]})",
     "L", "prefab", "nest too deep"},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second testing::Test
// base beside the one SceneTest already has.
class BadDocumentTest : public SceneTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadDocumentTest, FailsWithOneErrorNamingFileObjectAndField) {
    const BadDocument& bad = GetParam();
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(assets.path() / "scenes" / "Bad.scene.json") << bad.text;
    // The fixtures stay in the list because some entries need them: the self-containing prefab is
    // not written to the temporary folder, so it has to be found there.
    world().application().SetAssetRoots({assets.path(), fixtures_});
    // Taken before the load, because the world may already hold scenes of its own.
    const int scenesBefore = world().SceneCount();

    LoadError error;
    Scene* scene = scenes().LoadScene("Bad", &error);

    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(error.file, "scenes/Bad.scene.json");
    EXPECT_EQ(error.object, bad.object);
    EXPECT_EQ(error.field, bad.field);
    EXPECT_THAT(error.message, HasSubstr(bad.message));
    // Logged once, in full; nothing of the document is left behind.
    int errors = 0;
    // Entries of other types are ignored, so a warning does not fail the test. The logged text
    // must equal the returned error's own text, which ties the console and the caller to the same
    // wording.
    for (auto& e : console().entries())
        if (e.type == LogType::Error) {
            ++errors;
            EXPECT_EQ(e.message, error.ToString());
        }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(world().SceneCount(), scenesBefore);
    // Many entries fail while a Mover or Spawner is being filled in or linked, so a half-built one
    // left in the world would turn up here.
    EXPECT_TRUE(world().FindObjectsOfType<Mover>(true).empty());
    EXPECT_TRUE(world().FindObjectsOfType<Spawner>(true).empty());
    EXPECT_THAT(lifecycle(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Documents, BadDocumentTest, ::testing::ValuesIn(kBadDocuments),
                         [](const ::testing::TestParamInfo<BadDocument>& info) {
                             std::string name;
                             // GoogleTest accepts just ASCII letters, digits and underscores in
                             // parameter names and requires them to be unique. "an id used twice"
                             // becomes "anidusedtwice".
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// Objects nested a hundred deep load; a document nesting thousands fails with a located error
// instead of exhausting the stack.
TEST_F(SceneTest, AHierarchyNestedTooDeepFailsWithALocatedError) {
    // Builds a chain with one object per level, the innermost having an empty child list. A depth
    // of 1 gives {"objects": [{"name": "N", "children": []}]}.
    auto nested = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i)
            text += R"({"name": "N", "children": [)";
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return text + "]}";
    };
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    world().application().SetAssetRoots({assets.path(), fixtures_});
    // 100 is the deepest nesting the error message allows, so it must still load; 5000 is far
    // beyond it.
    for (int depth : {100, 5000}) {
        SCOPED_TRACE(depth);
        // Both rounds use one file and one scene name, so the second load has to read the new text
        // and not reuse the first.
        std::ofstream(assets.path() / "scenes" / "Deep.scene.json", std::ios::trunc) << nested(depth);
        LoadError error;
        Scene* scene = scenes().LoadScene("Deep", &error);
        if (depth == 100) {
            ASSERT_NE(scene, nullptr) << error.ToString();
            // Counts the whole hierarchy, one object per level, not just the single root.
            EXPECT_EQ(scene->objects().size(), 100u);
            // Unloaded at once so that the first scene is gone before the same name is loaded
            // again.
            world().UnloadSceneImmediate(*scene);
        } else {
            EXPECT_EQ(scene, nullptr);
            // The field is relative to the object at which the limit was met, so it is the short
            // children[0] and not a path through a hundred levels.
            EXPECT_EQ(error.field, "children[0]");
            EXPECT_THAT(error.message, HasSubstr("nest deeper than 100 levels"));
        }
    }
}

// Every node of a valid document replaced in turn by values of every JSON kind: each load
// either succeeds or fails cleanly with a located error, and a failed one leaves nothing.
TEST_F(SceneTest, NoValueInAnyPlaceOfADocumentCrashesItsLoad) {
    using Json = nlohmann::ordered_json;
    // Read before the asset roots are replaced below, through the same resource lookup that scenes
    // use.
    auto text = world().resources().LoadText("scenes/Fields.scene.json");
    ASSERT_TRUE(text.has_value());
    const Json original = Json::parse(*text);
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    world().application().SetAssetRoots({assets.path(), fixtures_});
    int failures = 0;
    // Runs once per mutant; "at" tells which place was changed and is attached to the checks so
    // that a failure can be traced to its mutant.
    brelka::test::ForEachJsonMutation(original, [&](const Json& doc, const std::string& at) {
        std::ofstream(assets.path() / "scenes" / "Mutant.scene.json", std::ios::trunc) << doc.dump();
        const int before = world().SceneCount();
        // Declared afresh for each mutant, so a message left from an earlier failure cannot
        // satisfy the checks.
        LoadError error;
        Scene* scene = scenes().LoadScene("Mutant", &error);
        // Success is allowed, since a replaced value may still be valid for its field. The scene
        // is then unloaded, or its Spawners would pile up and break the final check.
        if (scene) {
            world().UnloadSceneImmediate(*scene);
        } else {
            ++failures;
            EXPECT_EQ(error.file, "scenes/Mutant.scene.json") << at;
            EXPECT_FALSE(error.message.empty()) << at;
            EXPECT_EQ(world().SceneCount(), before) << at;
        }
    });
    // Guards against a run that proves nothing: without a single failed load, the checks in the
    // failure branch would not have been exercised.
    EXPECT_GT(failures, 0);
    // Covers both outcomes together: scenes that loaded were unloaded, and failed loads must have
    // removed what they had built.
    EXPECT_TRUE(world().FindObjectsOfType<Spawner>(true).empty());
}

TEST_F(SceneTest, TheErrorTextNamesFileObjectAndField) {
    // The braces fill the members in the order file, object, field, message.
    LoadError e{"scenes/A.scene.json", "Level/Spawner", "Spawner.delay", "expected a number, found a string"};
    EXPECT_EQ(e.ToString(),
              "scenes/A.scene.json: object 'Level/Spawner', field 'Spawner.delay': expected a number, found "
              "a string");
    // With object and field empty, their phrases disappear together with the separators, leaving
    // just file and message.
    EXPECT_EQ((LoadError{"a.json", "", "", "not valid JSON at line 1, column 2: x"}).ToString(),
              "a.json: not valid JSON at line 1, column 2: x");
}

}  // namespace
}  // namespace brelka::test
