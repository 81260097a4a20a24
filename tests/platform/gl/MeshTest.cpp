/*
 * Checks mesh geometry and model documents as plain data, without a window or GL context.
 * Primitives are tested triangle by triangle for size, winding and normals. The model tests then
 * use them as a yardstick: a merged model must hold the sum of its parts' vertices and indices,
 * and a refused document must leave an error text that names the file and the field.
 */
#include <gtest/gtest.h>

#include "platform/gl/ModelLoader.h"
#include "platform/gl/PrimitiveMeshes.h"

namespace brelka::test {
namespace {

using platform::MeshData;
using platform::Vector3;

TEST(PrimitiveMeshes, EveryPrimitiveIsWellFormedWithOutwardFacesOfItsDocumentedSize) {
    struct Case {
        const char* name;
        Vector3 halfExtents;
        bool closed;  // convex and closed: every face looks away from the centre
    };
    const Case cases[] = {{"Cube", {0.5f, 0.5f, 0.5f}, true},   {"Box", {0.5f, 0.5f, 0.5f}, true},
                          {"Sphere", {0.5f, 0.5f, 0.5f}, true}, {"Capsule", {0.5f, 1, 0.5f}, true},
                          {"Cylinder", {0.5f, 1, 0.5f}, true},  {"Cone", {0.5f, 1, 0.5f}, false},
                          {"Plane", {5, 0, 5}, false},          {"Quad", {0.5f, 0.5f, 0}, false},
                          {"Disc", {0.5f, 0, 0.5f}, false},     {"Ring", {0.5f, 0, 0.5f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<MeshData> m = platform::BuildPrimitiveMesh(c.name);
        ASSERT_TRUE(m);
        ASSERT_FALSE(m->empty());
        // The triangle loop reads indices three at a time, so a remainder would take it past the
        // end.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        const Vector3 he = m->HalfExtents();
        EXPECT_NEAR(he.x, c.halfExtents.x, 1e-4);
        EXPECT_NEAR(he.y, c.halfExtents.y, 1e-4);
        EXPECT_NEAR(he.z, c.halfExtents.z, 1e-4);
        for (const auto& v : m->vertices)
            ASSERT_NEAR(platform::Magnitude(v.normal), 1, 1e-4);
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            ASSERT_LT(m->indices[i + 2], m->vertices.size());
            const Vector3 a = m->vertices[m->indices[i]].position;
            const Vector3 b = m->vertices[m->indices[i + 1]].position;
            const Vector3 d = m->vertices[m->indices[i + 2]].position;
            // The cross product of two edges points to the side from which the winding faces the
            // viewer, and its length is twice the area. A near-zero length therefore marks a
            // triangle without a usable direction.
            const Vector3 n = platform::Cross(b - a, d - a);
            if (platform::Magnitude(n) < 1e-7f)
                continue;  // the degenerate triangles at a pole or an apex
            // The winding agrees with the vertex normals, so culling keeps the lit side.
            EXPECT_GT(platform::Dot(n, m->vertices[m->indices[i]].normal), 0) << "triangle " << i / 3;
            if (c.closed) {
                // The mean of the corners is the triangle's centroid, seen from the origin at the
                // mesh's centre. On the cube's top face it has y 0.5 and n points up, so the
                // product is positive; a face turned inwards would make it negative.
                EXPECT_GE(platform::Dot(n, (a + b + d) / 3.0f), 0) << "triangle " << i / 3;
            }
        }
    }
    // Names are matched with their case, and an unknown or empty one gives an empty optional.
    EXPECT_FALSE(platform::BuildPrimitiveMesh("cube"));
    EXPECT_FALSE(platform::BuildPrimitiveMesh(""));
}

TEST(ModelLoader, PartsArePlacedAndMergedIntoOneMesh) {
    std::string error;
    auto model = platform::ParseModel(
        R"({"parts": [{"mesh": "Cube"}, {"mesh": "Sphere", "position": [0, 2, 0], "scale": [2, 2, 2]}]})",
        "Hero.model.json", error);
    ASSERT_TRUE(model) << error;
    const auto cube = platform::BuildPrimitiveMesh("Cube"), sphere = platform::BuildPrimitiveMesh("Sphere");
    EXPECT_EQ(model->vertices.size(), cube->vertices.size() + sphere->vertices.size());
    EXPECT_EQ(model->indices.size(), cube->indices.size() + sphere->indices.size());
    // The extent is measured from the origin: the model spans y -0.5 to 3, and half of that height
    // would be 1.75.
    EXPECT_NEAR(model->HalfExtents().y, 3, 1e-4);  // the sphere's top at 2 + 1
}

TEST(ModelLoader, DamagedDocumentsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // A misspelt "part" counts as a missing list, which is a different error from an empty one.
    // Parts are counted from 0, and a good first part does not save a document whose second one is
    // bad.
    const Case cases[] = {
        {"not json", "not a JSON document"},
        {R"({"part": []})", "\"parts\" must be a list"},
        {R"({"parts": []})", "\"parts\" is empty"},
        {R"({"parts": [{"mesh": 3}]})", "parts[0].mesh must name a primitive"},
        {R"({"parts": [{"mesh": "Cube"}, {"mesh": "Teapot"}]})",
         "parts[1].mesh: no primitive named \"Teapot\""},
        {R"({"parts": [{"mesh": "Cube", "scale": [1, 1]}]})", "parts[0].scale must be 3 numbers"},
        {R"({"parts": [{"mesh": "Cube", "position": [1, "a", 1]}]})", "parts[0].position must be 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(platform::ParseModel(c.json, "Bad.model.json", error));
        EXPECT_NE(error.find("Bad.model.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace brelka::test
