/*
 * Builds one GL program for each ShaderKind out of two shared GLSL sources. The constructor puts a
 * version line and one KIND_ define in front of both, and the #if chains inside them pick that
 * kind's body. Compile makes the shader objects; the pair is linked, and the program's id and
 * uniform locations go into programs_ at the kind's index, where Get finds them. The first failure
 * ends the loop with error_ set, so error() has to be empty before the programs are used.
 */
#include "platform/gl/GlShaderLibrary.h"

#include <epoxy/gl.h>

#include <string_view>

namespace platform {

namespace {

// Attribute locations: 0 position, 1 normal, 2 uv; per instance 3..6 model matrix, 7 colour,
// 8 parameters (x: threshold or value, y: target value).
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec3 vObject;
void main() {
    vUv = aUv;
    vParams = iParams;
    vObject = aPosition;
#if defined(KIND_PARTICLE)
    // The model matrix carries only a centre and a size: the quad turns to the camera.
    vec3 world = iModel[3].xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * iModel[0][0];
    vColor = iColor;
    vNormal = vec3(0.0, 0.0, -1.0);
    gl_Position = uViewProj * vec4(world, 1.0);
#elif defined(KIND_TRAIL)
    // World-space ribbon: the normal slot carries the colour, uv.y the opacity.
    vColor = vec4(aNormal, aUv.y);
    vNormal = vec3(0.0, 1.0, 0.0);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
#elif defined(KIND_SPRITE)
    // Screen-space vertex: xy in pixels, z the opacity; the normal slot carries the colour.
    vColor = vec4(aNormal, aPosition.z);
    vNormal = vec3(0.0, 0.0, -1.0);
    gl_Position = uViewProj * vec4(aPosition.xy, 0.0, 1.0);
#else
    vColor = iColor;
    vNormal = mat3(iModel) * aNormal;
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
#endif
}
)";

// A dissolve threshold of 0 keeps every fragment and 1 discards every one, because Noise stays
// below 1. With threshold 0.5, noise 0.53 lies (0.53 - 0.5) / 0.06 = half way through the rim, an
// equal mix of glow and shaded colour. A health bar with value 0.4 and target 0.7 has full colour
// up to uv.x 0.4, a lighter one up to 0.7 and dark beyond. Particles write colour already
// multiplied by alpha, unlike the other kinds, so blending has to treat them differently.
constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec3 vObject;
uniform vec3 uLightDir;
uniform sampler2D uTexture;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Value noise in 0..1 (strictly below 1), smooth between lattice points.
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i + vec3(0, 0, 0)), Hash(i + vec3(1, 0, 0)), f.x),
                   mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                   mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z) * 0.999;
}
vec3 Shade(vec3 color) {
    float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
    return color * (0.45 + 0.55 * d);
}
void main() {
#if defined(KIND_LIT)
    fragColor = vec4(Shade(vColor.rgb), vColor.a);
#elif defined(KIND_DISSOLVE)
    float n = Noise(vObject * 4.0);
    float threshold = vParams.x;
    if (n < threshold)
        discard;
    // A glowing rim where the surface is about to go.
    vec3 color = Shade(vColor.rgb);
    if (threshold > 0.0 && n < threshold + 0.06)
        color = mix(vec3(1.0, 0.55, 0.1), color, (n - threshold) / 0.06);
    fragColor = vec4(color, vColor.a);
#elif defined(KIND_HEALTHBAR)
    float value = clamp(vParams.x, 0.0, 1.0);
    float target = clamp(vParams.y, 0.0, 1.0);
    vec3 color = vec3(0.12, 0.12, 0.12);
    if (vUv.x < min(value, target))
        color = vColor.rgb;
    else if (vUv.x < max(value, target))
        color = mix(vColor.rgb, vec3(1.0), 0.6);
    fragColor = vec4(color, 1.0);
#elif defined(KIND_UNLIT)
    fragColor = vColor;
#elif defined(KIND_SHADOW)
    float r = length(vUv - vec2(0.5)) * 2.0;
    fragColor = vec4(0.0, 0.0, 0.0, vColor.a * (1.0 - smoothstep(0.4, 1.0, r)));
#elif defined(KIND_PARTICLE)
    float r = length(vUv - vec2(0.5)) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.2, 1.0, r));
    fragColor = vec4(vColor.rgb * a, a);
#elif defined(KIND_TRAIL)
    fragColor = vColor;
#elif defined(KIND_SPRITE)
    fragColor = texture(uTexture, vUv) * vColor;
#endif
}
)";

// Indexed by the ShaderKind value, so the order has to follow the enum. Each name also needs a
// branch in kFragment, or fragColor would never be written.
constexpr std::array<const char*, static_cast<int>(ShaderKind::Count)> kDefines = {
    "KIND_LIT",    "KIND_DISSOLVE", "KIND_HEALTHBAR", "KIND_UNLIT",
    "KIND_SHADOW", "KIND_PARTICLE", "KIND_TRAIL",     "KIND_SPRITE"};

// Returns 0 on failure, which is never a valid shader name, with the stage and the driver's log in
// error.
unsigned Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    // The null length makes GL read up to the terminating NUL; it copies the text during the call.
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlShaderLibrary::GlShaderLibrary(bool gles) {
    // The version directive has to come before the define. GLSL ES gives fragment shaders no
    // default float precision, so that header sets one.
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    for (int k = 0; k < static_cast<int>(ShaderKind::Count); ++k) {
        const std::string prefix = header + "#define " + kDefines[static_cast<std::size_t>(k)] + "\n";
        std::string error;
        const unsigned vs = Compile(GL_VERTEX_SHADER, prefix + kVertex, error);
        // Skipped after a vertex failure, so error keeps that message.
        const unsigned fs = vs ? Compile(GL_FRAGMENT_SHADER, prefix + kFragment, error) : 0;
        if (!vs || !fs) {
            if (vs)
                glDeleteShader(vs);
            // The constructor still returns normally, so the destructor will free the programs
            // linked for earlier kinds.
            error_ = std::string(kDefines[static_cast<std::size_t>(k)]) + " " + error;
            return;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // Attached shaders are only marked for deletion here; GL frees them together with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error_ = std::string(kDefines[static_cast<std::size_t>(k)]) + " link: " + log;
            glDeleteProgram(program);
            return;
        }
        GlProgram& p = programs_[static_cast<std::size_t>(k)];
        p.id = program;
        // A uniform that the kind's code does not use gives -1, a location glUniform calls ignore.
        p.viewProj = glGetUniformLocation(program, "uViewProj");
        p.cameraRight = glGetUniformLocation(program, "uCameraRight");
        p.cameraUp = glGetUniformLocation(program, "uCameraUp");
        p.lightDir = glGetUniformLocation(program, "uLightDir");
        p.texture = glGetUniformLocation(program, "uTexture");
        // Sampler values belong to the program, so setting unit 0 once is enough; glUniform1i acts
        // on the program in use, hence the brief bind.
        if (p.texture >= 0) {
            glUseProgram(program);
            glUniform1i(p.texture, 0);
            glUseProgram(0);
        }
    }
}

GlShaderLibrary::~GlShaderLibrary() {
    for (GlProgram& p : programs_)
        if (p.id)
            glDeleteProgram(p.id);
}

}  // namespace platform
