/*
 * Collects coloured quads and triangles as groups of four vertices, and starts a new run whenever
 * the texture differs from the previous quad's, which keeps the drawing order.
 */
#include "platform/gl/SpriteBatch.h"

namespace platform {

void SpriteBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::Add(unsigned texture, const Rect& r, const Rect& uv, const Color& c) {
    // Empty or fully transparent quads are dropped before they can split a run.
    if (r.width <= 0 || r.height <= 0 || c.a <= 0)
        return;
    const Vector3 rgb(c.r, c.g, c.b);
    const float x1 = r.x + r.width, y1 = r.y + r.height;
    const float u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    vertices_.push_back({{r.x, r.y, c.a}, rgb, {uv.x, uv.y}});
    vertices_.push_back({{x1, r.y, c.a}, rgb, {u1, uv.y}});
    vertices_.push_back({{x1, y1, c.a}, rgb, {u1, v1}});
    vertices_.push_back({{r.x, y1, c.a}, rgb, {uv.x, v1}});
    // The four vertices are already in, so the new quad's index is the count less one: 0 for the
    // first.
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({texture, quadCount() - 1, 0});
    ++runs_.back().quadCount;
}

void SpriteBatch::AddTriangle(unsigned texture, const Vector2 (&p)[3], const Vector2 (&uv)[3],
                              const Color& c) {
    if (c.a <= 0)
        return;
    const Vector3 rgb(c.r, c.g, c.b);
    // Repeating corner 2 keeps four vertices per quad, which quadCount relies on.
    for (int i : {0, 1, 2, 2})
        vertices_.push_back({{p[i].x, p[i].y, c.a}, rgb, uv[i]});
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({texture, quadCount() - 1, 0});
    ++runs_.back().quadCount;
}

}  // namespace platform
