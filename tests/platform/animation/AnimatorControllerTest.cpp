// Controller documents: what a valid one holds, and errors that name the file and the field
// for every kind of bad content.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "support/JsonMutations.h"
#include "support/WorldTest.h"

using namespace platform;

namespace {

// Parses one document that uses each section once and reads the result back. States and parameters
// are kept in document order and refer to each other by index.
TEST(AnimatorController, ParsesParametersStatesEventsAndTransitions) {
    auto r = AnimatorController::Parse(R"({
      "parameters": [ {"name": "Speed", "type": "float", "default": 0.5}, {"name": "Count", "type": "int", "default": 3},
                      {"name": "On", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"} ],
      "defaultState": "B",
      "states": [ {"name": "A", "transitions": [ {"to": "B", "exitTime": 0.5} ]},
                  {"name": "B", "length": 2, "loop": true, "speed": 1.5,
                   "events": [ {"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "Early", "string": "x"} ]} ],
      "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "Count", "mode": "equals", "threshold": 4} ]} ]
    })",
                                       "test.json");
    ASSERT_TRUE(r) << r.error;
    const AnimatorController& c = *r.controller;
    ASSERT_EQ(c.parameters().size(), 4u);
    EXPECT_EQ(c.parameters()[0].defaultFloat, 0.5f);
    EXPECT_EQ(c.parameters()[1].defaultInt, 3);
    EXPECT_TRUE(c.parameters()[2].defaultBool);
    EXPECT_EQ(c.parameters()[3].type, AnimatorParameterType::Trigger);
    // Names become indexes into the state list: "B" is the second state, so 1.
    EXPECT_EQ(c.defaultState(), 1);
    const AnimatorState& a = c.states()[0];
    EXPECT_EQ(a.length, 1.0f);  // defaults: one second, not looping, speed 1
    EXPECT_FALSE(a.loop);
    ASSERT_EQ(a.transitions.size(), 1u);
    // Giving an exit time is what turns the flag on; this transition has no conditions and is
    // valid because of it.
    EXPECT_TRUE(a.transitions[0].hasExitTime);
    // "B" is defined after the state that names it, so destinations can only be resolved once all
    // the state names are known.
    EXPECT_EQ(a.transitions[0].destination, 1);
    const AnimatorState& b = c.states()[1];
    EXPECT_EQ(b.speed, 1.5f);
    // The document lists the event at 1.5 s before the one at 0.5 s, so the order checked next
    // comes from the parser's sorting.
    ASSERT_EQ(b.events.size(), 2u);
    EXPECT_EQ(b.events[0].function, "Early");  // ordered by time
    EXPECT_EQ(b.events[0].stringParameter, "x");
    ASSERT_EQ(c.anyStateTransitions().size(), 1u);
    EXPECT_EQ(c.anyStateTransitions()[0].conditions[0].mode, AnimatorConditionMode::Equals);
    EXPECT_EQ(c.FindState("B"), 1);
    // An unknown name gives -1, which callers must check before using the result as an index.
    EXPECT_EQ(c.FindState("C"), -1);
    // Parameters are looked up by the hash of their name, states by the name itself.
    EXPECT_EQ(c.FindParameter(StringToHash("Go")), 3);
}

TEST(AnimatorController, BadDocumentsFailWithTheFileAndTheField) {
    // One bad document with two pieces of text its error must contain: the path of the field and a
    // phrase from the explanation.
    struct Case {
        const char* doc;
        const char* field;
        const char* problem;
    };
    // Each document has one fault, so the error can be tied to it. The numbers test different
    // limits: 1e400 does not fit a double and fails as JSON, 1e300 fits a double but not a float,
    // and 1e10 is too large for a 32-bit int. An event at 2 s fails because a state without a
    // length lasts one second. Where the JSON itself cannot be read there is no field to name, so
    // the file name stands in its place.
    const Case cases[] = {
        {R"({"states": [ {"name": "A"} ] )", "bad.json", "not valid JSON"},
        {R"({"states": [ {"name": "A", "length": 1e400} ]})", "bad.json", "not valid JSON"},
        {R"([1, 2])", "document", "expected an object"},
        {R"({})", "states", "missing"},
        {R"({"states": []})", "states", "empty"},
        {R"({"states": [ {"name": "A", "lenght": 1} ]})", "states[0].lenght", "unknown field"},
        {R"({"states": [ {"name": "A"}, {"name": "A"} ]})", "states[1].name", "duplicate state"},
        {R"({"states": [ {"length": 1} ]})", "states[0].name", "missing"},
        {R"({"states": [ {"name": "A", "length": 0} ]})", "states[0].length", "at least 0.001 seconds"},
        {R"({"states": [ {"name": "A", "length": "1"} ]})", "states[0].length", "expected a number"},
        {R"({"states": [ {"name": "A", "length": 1e300} ]})", "states[0].length", "out of range"},
        {R"({"states": [ {"name": "A", "loop": 1} ]})", "states[0].loop", "expected true or false"},
        {R"({"states": [ {"name": "A", "speed": -1} ]})", "states[0].speed", "negative"},
        {R"({"states": [ {"name": "A", "events": [ {"time": 2, "function": "F"} ]} ]})",
         "states[0].events[0].time", "within the clip"},
        {R"({"states": [ {"name": "A", "events": [ {"time": 0.5} ]} ]})", "states[0].events[0].function",
         "missing"},
        {R"({"states": [ {"name": "A", "transitions": [ {"to": "B", "exitTime": 1} ]} ]})",
         "states[0].transitions[0].to", "no state named 'B'"},
        {R"({"states": [ {"name": "A", "transitions": [ {"to": "A"} ]} ]})", "states[0].transitions[0]",
         "needs conditions or an exit time"},
        {R"({"states": [ {"name": "A"} ], "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "P", "mode": "if"} ]} ]})",
         "anyStateTransitions[0].conditions[0].parameter", "no parameter named 'P'"},
        {R"({"parameters": [ {"name": "P", "type": "float"} ], "states": [ {"name": "A"} ],
             "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "P", "mode": "if"} ]} ]})",
         "anyStateTransitions[0].conditions[0].mode", "does not apply to the float parameter 'P'"},
        {R"({"parameters": [ {"name": "P", "type": "int"} ], "states": [ {"name": "A"} ],
             "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "P", "mode": "greater"} ]} ]})",
         "anyStateTransitions[0].conditions[0].threshold", "missing"},
        {R"({"parameters": [ {"name": "P", "type": "bool"} ], "states": [ {"name": "A"} ],
             "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "P", "mode": "sometimes"} ]} ]})",
         "anyStateTransitions[0].conditions[0].mode", "not 'sometimes'"},
        {R"({"parameters": [ {"name": "P", "type": "vector"} ], "states": [ {"name": "A"} ]})",
         "parameters[0].type", "not 'vector'"},
        {R"({"parameters": [ {"name": "P", "type": "trigger", "default": true} ], "states": [ {"name": "A"} ]})",
         "parameters[0].default", "a trigger has no default"},
        {R"({"parameters": [ {"name": "P", "type": "int", "default": 1.5} ], "states": [ {"name": "A"} ]})",
         "parameters[0].default", "whole number"},
        {R"({"parameters": [ {"name": "P", "type": "int", "default": 1e10} ], "states": [ {"name": "A"} ]})",
         "parameters[0].default", "out of range"},
        {R"({"parameters": [ {"name": "P", "type": "bool"}, {"name": "P", "type": "float"} ], "states": [ {"name": "A"} ]})",
         "parameters[1].name", "duplicate parameter"},
        {R"({"states": [ {"name": "A"} ], "defaultState": "Z"})", "defaultState", "no state named 'Z'"},
    };
    for (const Case& c : cases) {
        // Adds the document to any failure message, since every case runs through the same checks.
        SCOPED_TRACE(c.doc);
        auto r = AnimatorController::Parse(c.doc, "bad.json");
        // A document accepted by mistake has no error to examine, so the test stops here.
        ASSERT_FALSE(r);
        // A reverse search limited to position 0 finds the text only at the very start, so this
        // checks that the error begins with the file name.
        EXPECT_EQ(r.error.rfind("bad.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(std::string(c.field)), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.problem), std::string::npos) << r.error;
    }
}

// Load needs a world for its asset roots; the tests that only call Parse do without one.
class AnimatorControllerLoadTest : public brelka::test::WorldTest {};

TEST_F(AnimatorControllerLoadTest, LoadsByResourcePathOnceAndReportsMissingFiles) {
    auto root = dataDir() / "assets";
    std::filesystem::create_directories(root / "controllers");
    // The temporary stream is closed at the end of the statement, so the file is fully written
    // before Load reads it.
    std::ofstream(root / "controllers" / "Door.controller.json") << R"({"states": [ {"name": "Closed"} ]})";
    // Resource paths are resolved against the asset roots, which is why the path below starts at
    // "controllers" and not at the data directory.
    world().application().SetAssetRoots({root});

    auto first = AnimatorController::Load(world(), "controllers/Door.controller.json");
    ASSERT_TRUE(first) << first.error;
    auto again = AnimatorController::Load(world(), "controllers/Door.controller.json");
    // Compares the controllers themselves, not their content: a second load of the same path must
    // hand back the first object.
    EXPECT_EQ(first.controller, again.controller);

    auto missing = AnimatorController::Load(world(), "controllers/Window.controller.json");
    EXPECT_FALSE(missing);
    // The error has to repeat the path as the caller wrote it, so a wrong reference can be found
    // from the message.
    EXPECT_NE(missing.error.find("controllers/Window.controller.json"), std::string::npos);
}

TEST_F(AnimatorControllerLoadTest, ShippedControllersAreValid) {
    // The asset roots are left as the fixture set them, so these are the controllers the program
    // ships. A broken one does not stop the loop, and its own error is printed.
    for (const char* path : {"controllers/Enemy.controller.json", "controllers/Character.controller.json",
                             "controllers/Shop.controller.json"}) {
        auto r = AnimatorController::Load(world(), path);
        EXPECT_TRUE(r) << r.error;
    }
}

// Every node of a valid controller replaced in turn by a value of every JSON kind: each parse
// either succeeds or fails with an error that names the file, and none throws.
TEST(AnimatorController, NoValueInAnyPlaceOfADocumentBreaksItsParse) {
    using Json = nlohmann::ordered_json;
    // Holds all four parameter types, an event, an exit time, both kinds of transition and their
    // conditions, so the replacements reach every part of the format. The ordered JSON type keeps
    // the fields in the order written here.
    const Json original = Json::parse(R"({
        "parameters": [ {"name": "Speed", "type": "float", "default": 1}, {"name": "Go", "type": "trigger"},
                        {"name": "N", "type": "int", "default": 2}, {"name": "On", "type": "bool"} ],
        "defaultState": "A",
        "states": [
            {"name": "A", "length": 1, "loop": true, "speed": 1.5,
             "events": [ {"time": 0.5, "function": "Hit", "string": "x"} ],
             "transitions": [ {"to": "B", "exitTime": 0.9,
                               "conditions": [ {"parameter": "N", "mode": "greater", "threshold": 1} ]} ]},
            {"name": "B", "length": 2} ],
        "anyStateTransitions": [ {"to": "A", "conditions": [ {"parameter": "Go", "mode": "if"} ]} ]
    })");
    // If the base were invalid, the mutated documents could fail for that reason and the loop
    // below would prove nothing.
    ASSERT_TRUE(AnimatorController::Parse(original.dump(), "c.json")) << "the base document must be valid";

    int failures = 0;
    brelka::test::ForEachJsonMutation(original, [&](const Json& doc, const std::string& at) {
        // Declared outside the macro because the assignment happens inside the statement it
        // guards, while the result is read afterwards.
        AnimatorController::LoadResult result;
        EXPECT_NO_THROW(result = AnimatorController::Parse(doc.dump(), "c.json")) << at;
        // Success is allowed too: some replacements are still valid, such as another number for a
        // length. A failure must be reported through the result, with the file name first.
        if (!result) {
            ++failures;
            EXPECT_EQ(result.error.rfind("c.json: ", 0), 0u) << at << ": " << result.error;
        }
    });
    // Guards against a run that tests nothing: without a single rejected document, either no
    // replacement was tried or the parser accepts everything.
    EXPECT_GT(failures, 0);
}

TEST(AnimatorController, StringToHashIsStableAndTellsNamesApart) {
    // The second string is put together at run time, so the hash must depend on the characters and
    // not on where the text is stored.
    EXPECT_EQ(StringToHash("Attacking"), StringToHash(std::string("Attack") + "ing"));
    // Case counts, so a parameter has to be asked for exactly as the controller spells it. The
    // next pair differs in its first letter alone.
    EXPECT_NE(StringToHash("Death"), StringToHash("death"));
    EXPECT_NE(StringToHash("XInput"), StringToHash("YInput"));
}

}  // namespace
