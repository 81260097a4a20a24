#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/SpriteBatch.h"

namespace platform {

namespace {

constexpr int kMaxSpriteQuads = 1 << 14;

// The render state of each pass.
void ApplyPass(GlDevice& device, DrawPass pass, ShaderKind kind) {
    switch (pass) {
        case DrawPass::Opaque:
            device.SetBlend(GlBlend::Off);
            device.SetDepth(true, true);
            device.SetCull(kind != ShaderKind::HealthBar);
            break;
        case DrawPass::Shadow:
        case DrawPass::Blended:
            device.SetBlend(GlBlend::Alpha);
            device.SetDepth(true, false);
            device.SetCull(false);
            break;
        case DrawPass::Additive:
            device.SetBlend(GlBlend::Additive);
            device.SetDepth(true, false);
            device.SetCull(false);
            break;
    }
}

void Reserve(unsigned buffer, std::size_t& capacity, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity)
        capacity = bytes * 2;
    // A fresh store each time, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(bool gles, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->shaders_ = std::make_unique<GlShaderLibrary>(gles);
    if (!r->shaders_->error().empty()) {
        error = "the GL shaders do not build: " + r->shaders_->error();
        return nullptr;
    }
    glGenBuffers(1, &r->instanceBuffer_);
    r->meshes_ = std::make_unique<GlMeshCache>(r->instanceBuffer_);

    // Plain vertices for trails and sprites: the instance attributes stay disabled and read
    // constant values (identity model, white).
    glGenVertexArrays(1, &r->streamVao_);
    glBindVertexArray(r->streamVao_);
    glGenBuffers(1, &r->streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, r->streamBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    std::vector<std::uint32_t> quadIndices;
    quadIndices.reserve(kMaxSpriteQuads * 6);
    for (std::uint32_t q = 0; q < kMaxSpriteQuads; ++q)
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            quadIndices.push_back(q * 4 + i);
    glGenBuffers(1, &r->spriteIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->spriteIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint32_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    {
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &r->whiteTexture_);
        glBindTexture(GL_TEXTURE_2D, r->whiteTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    r->instances_.reserve(1024);
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while setting up the renderer";
        return nullptr;
    }
    return r;
}

GlRenderer::~GlRenderer() {
    meshes_.reset();
    shaders_.reset();
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteBuffers(1, &spriteIndexBuffer_);
    glDeleteVertexArrays(1, &streamVao_);
    glDeleteTextures(1, &whiteTexture_);
}

void GlRenderer::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    device_.BeginFrame();
}

void GlRenderer::UseProgram(ShaderKind kind, const CameraView& view, const Matrix4x4& viewProjection) {
    const GlProgram& p = shaders_->Get(kind);
    device_.UseProgram(p.id);
    const std::uint32_t bit = 1u << static_cast<unsigned>(kind);
    if (programsSet_ & bit)
        return;
    programsSet_ |= bit;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
    if (p.cameraRight >= 0)
        glUniform3fv(p.cameraRight, 1, glm::value_ptr(view.right));
    if (p.cameraUp >= 0)
        glUniform3fv(p.cameraUp, 1, glm::value_ptr(view.up));
    if (p.lightDir >= 0) {
        // Late-afternoon sun from the back left, so boxes show three shades.
        const Vector3 light = Normalized(Vector3(0.4f, -1.0f, 0.6f));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(light));
    }
}

void GlRenderer::UploadInstances(const DrawList& list) {
    instances_.clear();
    for (const DrawItem& item : list.items())
        instances_.push_back(item.instance);
    if (instances_.empty())
        return;
    const std::size_t bytes = instances_.size() * sizeof(InstanceData);
    Reserve(instanceBuffer_, instanceCapacity_, bytes);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

void GlRenderer::DrawView(const CameraView& view, DrawList& list) {
    if (view.width <= 0 || view.height <= 0)
        return;
    device_.SetViewport(view.x, view.y, view.width, view.height);
    device_.Clear(view.clearColor ? &view.background : nullptr, true);
    programsSet_ = 0;
    list.Sort();
    UploadInstances(list);

    const std::vector<DrawItem>& items = list.items();
    std::size_t i = 0;
    while (i < items.size()) {
        const std::uint32_t key = items[i].key;
        std::size_t end = i + 1;
        while (end < items.size() && items[end].key == key)
            ++end;
        const DrawPass pass = DrawList::PassOf(key);
        const ShaderKind kind = DrawList::KindOf(key);
        const GlMesh& mesh = meshes_->Get(DrawList::MeshOf(key));
        ApplyPass(device_, pass, kind);
        UseProgram(kind, view, view.viewProjection);
        device_.BindVertexArray(mesh.vao);
        meshes_->BindInstances(i * sizeof(InstanceData));
        device_.DrawElementsInstanced(mesh.indexCount, static_cast<int>(end - i));
        i = end;
    }

    const std::vector<MeshVertex>& trail = list.trailVertices();
    if (!trail.empty()) {
        device_.SetBlend(GlBlend::Alpha);
        device_.SetDepth(true, false);
        device_.SetCull(false);
        UseProgram(ShaderKind::Trail, view, view.viewProjection);
        device_.BindVertexArray(streamVao_);
        const std::size_t bytes = trail.size() * sizeof(MeshVertex);
        Reserve(streamBuffer_, streamCapacity_, bytes);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), trail.data());
        device_.DrawTriangles(0, static_cast<int>(trail.size()));
    }
}

void GlRenderer::DrawSprites(const SpriteBatch& batch) {
    if (batch.quadCount() == 0 || width_ <= 0 || height_ <= 0)
        return;
    device_.SetViewport(0, 0, width_, height_);
    device_.SetBlend(GlBlend::Alpha);
    device_.SetDepth(false, false);
    device_.SetCull(false);
    CameraView screen;
    const Matrix4x4 pixels =
        glm::orthoLH_NO(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    programsSet_ &= ~(1u << static_cast<unsigned>(ShaderKind::Sprite));
    UseProgram(ShaderKind::Sprite, screen, pixels);
    device_.BindVertexArray(streamVao_);
    const std::size_t bytes = batch.vertices().size() * sizeof(MeshVertex);
    Reserve(streamBuffer_, streamCapacity_, bytes);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteBatch::Run& run : batch.runs()) {
        glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : whiteTexture_);
        // Quads beyond the index buffer's reach are dropped rather than drawn wrong.
        int first = run.firstQuad, count = run.quadCount;
        if (first >= kMaxSpriteQuads)
            continue;
        if (first + count > kMaxSpriteQuads)
            count = kMaxSpriteQuads - first;
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(first) * 6 * sizeof(std::uint32_t)));
    }
}

void GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    rgba.resize(row * static_cast<std::size_t>(height_));
    if (rgba.empty())
        return;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; images start at the top.
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace platform
