// One linked program per shader kind, compiled once when the library is made. The sources are
// written to the GLSL ES 3.00 subset; on a desktop core context they are compiled as GLSL 3.30.
#pragma once

#include <array>
#include <string>

#include "platform/gl/ShaderKind.h"

namespace platform {

/// Uniform locations of one program (-1 when the program does not use it).
struct GlProgram {
    unsigned id = 0;
    int viewProj = -1;     ///< mat4: world to clip space.
    int cameraRight = -1;  ///< vec3: world direction of screen right (billboards).
    int cameraUp = -1;     ///< vec3: world direction of screen up (billboards).
    int lightDir = -1;     ///< vec3: direction the light travels, unit length.
    int texture = -1;      ///< sampler2D unit 0 (sprites).
};

class GlShaderLibrary {
public:
    /// Compiles every program. Needs a current context; error() tells what failed.
    explicit GlShaderLibrary(bool gles);
    ~GlShaderLibrary();
    GlShaderLibrary(const GlShaderLibrary&) = delete;
    GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

    /// Empty when every program compiled and linked.
    const std::string& error() const { return error_; }
    const GlProgram& Get(ShaderKind kind) const { return programs_[static_cast<int>(kind)]; }

private:
    std::array<GlProgram, static_cast<int>(ShaderKind::Count)> programs_{};
    std::string error_;
};

}  // namespace platform
