#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

namespace platform {

void GlDevice::BeginFrame() {
    stats_ = {};
    Invalidate();
}

void GlDevice::Invalidate() {
    program_ = ~0u;
    vao_ = ~0u;
    blend_ = depth_ = cull_ = -1;
}

void GlDevice::UseProgram(unsigned program) {
    if (program == program_)
        return;
    glUseProgram(program);
    program_ = program;
    ++stats_.stateChanges;
}

void GlDevice::BindVertexArray(unsigned vao) {
    if (vao == vao_)
        return;
    glBindVertexArray(vao);
    vao_ = vao;
    ++stats_.stateChanges;
}

void GlDevice::SetBlend(GlBlend blend) {
    const int b = static_cast<int>(blend);
    if (b == blend_)
        return;
    blend_ = b;
    ++stats_.stateChanges;
    if (blend == GlBlend::Off) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (blend == GlBlend::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_ONE, GL_ONE);
}

void GlDevice::SetDepth(bool test, bool write) {
    const int d = (test ? 1 : 0) | (write ? 2 : 0);
    if (d == depth_)
        return;
    depth_ = d;
    ++stats_.stateChanges;
    if (test)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlDevice::SetCull(bool cull) {
    if ((cull ? 1 : 0) == cull_)
        return;
    cull_ = cull ? 1 : 0;
    ++stats_.stateChanges;
    if (cull) {
        glEnable(GL_CULL_FACE);
        // Our meshes wind their front faces counter-clockwise about the outward normal in a
        // left-handed world, which the projection shows clockwise on screen.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlDevice::SetViewport(int x, int y, int width, int height) {
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

void GlDevice::Clear(const Color* color, bool depth) {
    GLbitfield mask = 0;
    if (color) {
        glClearColor(color->r, color->g, color->b, color->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // Clearing depth needs depth writes on.
        glDepthMask(GL_TRUE);
        depth_ = -1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask)
        glClear(mask);
}

void GlDevice::DrawElementsInstanced(int indexCount, int instances) {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, instances);
    ++stats_.drawCalls;
    stats_.instances += instances;
    stats_.triangles += indexCount / 3 * instances;
}

void GlDevice::DrawTriangles(int first, int vertexCount) {
    glDrawArrays(GL_TRIANGLES, first, vertexCount);
    ++stats_.drawCalls;
    stats_.triangles += vertexCount / 3;
}

}  // namespace platform
