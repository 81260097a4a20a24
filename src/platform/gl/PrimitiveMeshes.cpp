/*
 * Builds the vertices and indices of the built-in meshes in memory, picked by name. Flat faces
 * come from Quad, round sides from Revolve, which sweeps a profile that Arc or the caller
 * supplies, and round lids from Cap. Quad and Cap append to an existing mesh and offset their
 * indices by the vertices already there, while Revolve starts a new mesh and so has to come first.
 * Triangles wind counter-clockwise seen from the side their normal points to. Nothing is shared
 * between calls.
 */
#include "platform/gl/PrimitiveMeshes.h"

#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265f;

// The face looks along right x up, so swapping the two edges turns it over: (0,0,1) x (0,1,0) =
// (-1,0,0) for the cube's -x side. The edges must not be parallel, or there is no normal.
void Quad(MeshData& m, Vector3 origin, Vector3 right, Vector3 up) {
    const Vector3 n = Normalized(Cross(right, up));
    const auto b = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, n, {0, 0}});
    m.vertices.push_back({origin + right, n, {1, 0}});
    m.vertices.push_back({origin + right + up, n, {1, 1}});
    m.vertices.push_back({origin + up, n, {0, 1}});
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

// Faces share no corners: 24 vertices instead of 8 let each face keep its own flat normal and full
// 0..1 texture range.
MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0});  // -x
    Quad(m, {h, -h, h}, {0, 0, -1}, {0, 1, 0});   // +x
    Quad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1});  // -y
    Quad(m, {-h, h, h}, {1, 0, 0}, {0, 0, -1});   // +y
    Quad(m, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0});  // -z
    Quad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0});   // +z
    return m;
}

// A surface of revolution about y: profile points (radius, height, normal in the x-y plane)
// swept round `segments` times. Rows are joined in order, so the profile runs bottom to top.
struct ProfilePoint {
    float radius, y;
    Vector2 normal;
};

// Needs at least two profile points and one segment, since v divides by the row count less one and
// the angle by segments.
MeshData Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData m;
    // The extra column repeats the first one's place with u = 1 instead of 0; joining back to
    // column 0 would squeeze the whole texture backwards into the last segment.
    const int cols = segments + 1;
    for (std::size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        for (int s = 0; s < cols; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                  Normalized(Vector3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(profile.size() - 1)}});
        }
    }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            // Row r starts at vertex r * cols: with 24 segments, row 1 begins at vertex 25.
            const auto a = static_cast<std::uint32_t>(r * cols + s);
            const auto b = static_cast<std::uint32_t>((r + 1) * cols + s);
            // Counter-clockwise seen from outside: angle grows from +x toward +z.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

// A flat disc at height y facing up (or down), as a fan.
void Cap(MeshData& m, float radius, float y, bool up, int segments) {
    // The rim gets its own vertices rather than the side's, because its normals point straight up
    // or down and keep the edge sharp.
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vector3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = centre + 1 + static_cast<std::uint32_t>(s);
        // The angle runs clockwise seen from above, so the upward fan takes its rim points in
        // reverse.
        if (up)
            m.indices.insert(m.indices.end(), {centre, i + 1, i});
        else
            m.indices.insert(m.indices.end(), {centre, i, i + 1});
    }
}

// Half spheres (or a whole one) of radius r centred at height yc, from latitude a0 to a1.
void Arc(std::vector<ProfilePoint>& out, float r, float yc, float a0, float a1, int steps) {
    // Both ends are included, so 6 steps give 7 points.
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({r * std::cos(a), yc + r * std::sin(a), {std::cos(a), std::sin(a)}});
    }
}

MeshData Sphere() {
    std::vector<ProfilePoint> p;
    Arc(p, 0.5f, 0, -kPi / 2, kPi / 2, 12);
    return Revolve(p, 24);
}

// The lower arc ends at y = -0.5 and the upper one starts at y = 0.5 with the same radius. Revolve
// joins these neighbouring rows like any others, and that band is the straight wall.
MeshData Capsule() {
    std::vector<ProfilePoint> p;
    Arc(p, 0.5f, -0.5f, -kPi / 2, 0, 6);
    Arc(p, 0.5f, 0.5f, 0, kPi / 2, 6);
    return Revolve(p, 24);
}

MeshData Cylinder() {
    MeshData m = Revolve({{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, 24);
    Cap(m, 0.5f, 1, true, 24);
    Cap(m, 0.5f, -1, false, 24);
    return m;
}

MeshData Cone() {
    // The side normal leans up by the slope: radius 0.5 over height 1.
    const Vector2 n = Normalized(Vector2(1, 0.5f));
    MeshData m = Revolve({{0.5f, 0, n}, {0.0f, 1, n}}, 24);
    Cap(m, 0.5f, 0, false, 24);
    return m;
}

// Vertices lie in pairs, inner at 2s and outer at 2s + 1, so the next pair is i + 2 and i + 3.
MeshData Ring() {
    MeshData m;
    const int segments = 48;
    const float outer = 0.5f, inner = 0.45f;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(a), sn = std::sin(a);
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{inner * c, 0, inner * sn}, {0, 1, 0}, {u, 0}});
        m.vertices.push_back({{outer * c, 0, outer * sn}, {0, 1, 0}, {u, 1}});
    }
    for (int s = 0; s < segments; ++s) {
        const auto i = static_cast<std::uint32_t>(2 * s);
        m.indices.insert(m.indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
    }
    return m;
}

}  // namespace

std::optional<MeshData> BuildPrimitiveMesh(std::string_view name) {
    if (name == "Cube" || name == "Box")
        return Cube();
    if (name == "Sphere")
        return Sphere();
    if (name == "Capsule")
        return Capsule();
    if (name == "Cylinder")
        return Cylinder();
    if (name == "Cone")
        return Cone();
    if (name == "Ring")
        return Ring();
    if (name == "Plane") {
        MeshData m;
        Quad(m, {-5, 0, 5}, {10, 0, 0}, {0, 0, -10});
        return m;
    }
    if (name == "Quad") {
        MeshData m;
        // Faces -z, toward a camera looking along +z; u still grows toward +x.
        Quad(m, {0.5f, -0.5f, 0}, {-1, 0, 0}, {0, 1, 0});
        // Quad started u at x = 0.5 because its right edge runs toward -x; taking u from the
        // position gives 1 there and 0 at x = -0.5.
        for (auto& v : m.vertices)
            v.uv.x = v.position.x + 0.5f;
        return m;
    }
    if (name == "Disc") {
        MeshData m;
        Cap(m, 0.5f, 0, true, 32);
        return m;
    }
    return std::nullopt;
}

}  // namespace platform
