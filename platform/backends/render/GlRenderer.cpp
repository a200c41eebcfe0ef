#include "platform/backends/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/render/GlUploads.h"
#include "platform/backends/render/GlWarmUp.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OverlayOpacity.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

// A GLES 3.0 build only defines LINERACER_GLES: the shaders below stick to the common
// subset (explicit attribute locations, no geometry stages, highp floats), and so do the
// GL calls.
#ifdef LINERACER_GLES
constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

// Lighting and fog shared by every lit shader.
constexpr const char* kFogAndLight = R"(
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
#ifdef GL_ES
precision highp sampler2DShadow;  // GLES gives shadow samplers no default precision
#endif
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadow;  // centre x, centre z, radius (0: no map), texel in uv
float FogAmount(vec3 world) {
    if (uFog.z < 0.5) return 0.0;
    return clamp((length(uEye - world) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
}
// How much of the sun reaches this point: four filtered taps of the shadow map (each a
// 2 x 2 comparison), faded out towards the map's rim where the blob shadows take over.
// `p` is the point in the map's texture space and depth (from the vertex stage).
float Sunlit(vec3 p, vec3 world, vec3 n) {
    if (uShadow.z <= 0.0 || dot(n, uSunDir) >= 0.0) return 1.0;  // faces turned away get no sun anyway
    float rim = smoothstep(0.72, 0.95, length(world.xz - uShadow.xy) / uShadow.z);
    if (rim >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 d = vec2(0.75 * uShadow.w, -0.75 * uShadow.w);
    float lit = texture(uShadowMap, vec3(p.xy + d.xx, p.z)) + texture(uShadowMap, vec3(p.xy + d.xy, p.z)) +
                texture(uShadowMap, vec3(p.xy + d.yx, p.z)) + texture(uShadowMap, vec3(p.xy + d.yy, p.z));
    return mix(lit * 0.25, 1.0, rim);
}
vec3 Light(vec3 base, vec3 n, float sunlit) {
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    return base * (ambient + uSunColor * (max(dot(n, -uSunDir), 0.0) * sunlit));
}
)";

// The mesh shader comes in variants (kLit ... kSunShadow): a software driver runs every branch
// of a shader for every pixel, so each pixel runs only the code its material needs.
constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to the shadow map's texture space and depth
uniform vec3 uSunDir;
out vec3 vWorld;
#if defined(LIT) && !defined(FLAT)
out vec3 vNormal;
#endif
#ifdef SUN_SHADOW
out vec3 vShadow;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
#if (defined(LIT) && !defined(FLAT)) || defined(SUN_SHADOW)
    vec3 worldNormal = transpose(inverse(mat3(model))) * aNormal;
#endif
#if defined(LIT) && !defined(FLAT)
    vNormal = worldNormal;
#endif
#ifdef SUN_SHADOW
    // Looked up off the surface along its normal, more where the sun grazes it: no acne.
    vec3 n = normalize(worldNormal);
    vShadow = (uShadowMatrix * vec4(world.xyz + n * (0.04 + 0.08 * (1.0 - abs(dot(n, uSunDir)))), 1.0)).xyz;
#endif
#ifdef TEXTURED
    vUv = vec2(aUv.x, 1.0 - aUv.y);
#endif
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFs = R"(
in vec3 vWorld;
#if defined(LIT) && !defined(FLAT)
in vec3 vNormal;
#endif
#ifdef SUN_SHADOW
in vec3 vShadow;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
in vec4 vColor;
out vec4 oColor;
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTex, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#ifdef FLAT
    // Flat shading: the face normal from screen derivatives, turned to the eye.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
#else
    vec3 n = normalize(vNormal);
#endif
#ifdef SUN_SHADOW
    rgb = Light(base.rgb, n, Sunlit(vShadow, vWorld, n));
#else
    rgb = Light(base.rgb, n, 1.0);
#endif
#endif
    oColor = vec4(mix(rgb, uFogColor, FogAmount(vWorld)), base.a);
}
)";

constexpr const char* kShadowVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosYaw;
layout(location = 2) in vec4 iSize;
uniform mat4 uViewProj;
uniform vec4 uShadow;
out vec2 vLocal;
out vec3 vWorld;
flat out float vOpacity;
flat out float vMapped;  // 1 where the shadow map draws this object's shadow itself
void main() {
    vMapped = uShadow.z > 0.0 ? 1.0 - smoothstep(0.6, 0.8, length(iPosYaw.xz - uShadow.xy) / uShadow.z) : 0.0;
    vec2 c = aCorner * iSize.xy;
    float s = sin(iPosYaw.w), k = cos(iPosYaw.w);
    vec3 world = iPosYaw.xyz + vec3(c.x * k + c.y * s, 0.0, -c.x * s + c.y * k);
    vLocal = aCorner * 2.0;
    vWorld = world;
    vOpacity = iSize.z;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kShadowFs = R"(
in vec2 vLocal;
in vec3 vWorld;
flat in float vOpacity;
out vec4 oColor;
flat in float vMapped;
void main() {
    float a = vOpacity * (1.0 - smoothstep(0.5, 1.0, length(vLocal))) * (1.0 - vMapped);
    oColor = vec4(0.0, 0.0, 0.0, a * (1.0 - FogAmount(vWorld)));
}
)";

constexpr const char* kDepthVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0)); }
)";

constexpr const char* kDepthFs = R"(
out vec4 oColor;
void main() { oColor = vec4(1.0); }
)";

// One triangle over the whole screen at the far plane, drawn after the opaque meshes so
// only the pixels they left uncovered pay for it.
constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vRay;
void main() {
    vec2 ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane's w is the same everywhere, so the ray interpolates linearly.
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    vRay = far.xyz / far.w - uEye;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;  // direction the light travels
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec3 ray = normalize(vRay);
    float up = clamp(ray.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uZenith, sqrt(up));
    float toSun = max(dot(ray, -uSunDir), 0.0);
    // A wide warm glow, a tight halo and a crisp disc about 2.5 degrees across. The powers
    // by squaring: a software driver's pow is an exp and a log for every pixel of sky.
    float p2 = toSun * toSun, p4 = p2 * p2, p10 = p4 * p4 * p2, p20 = p10 * p10, p80 = p20 * p20 * p20 * p20;
    sky += uSunColor * (0.22 * p10 + 0.45 * p80 * p80);
    sky = mix(sky, vec3(1.0, 0.98, 0.92), smoothstep(0.99965, 0.99978, toSun));
    oColor = vec4(sky, 1.0);
}
)";

constexpr const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec3 world = iPosSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * iPosSize.w;
    vLocal = aCorner * 2.0;
    vWorld = world;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kParticleFs = R"(
in vec2 vLocal;
in vec3 vWorld;
in vec4 vColor;
out vec4 oColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vLocal)));
    if (a <= 0.003) discard;
    oColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorld)), a);
}
)";

constexpr const char* kOverlayVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;  // one colour per quad: nothing to interpolate
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The overlay's opaque quads written into depth at the near plane before the 3D scene, so
// the scene's fragments under them fail the depth test before shading. Positions computed
// as in kOverlayVs, so the covered pixels are the same.
constexpr const char* kOverlayMaskVs = R"(
layout(location = 0) in vec2 aPos;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, -1.0, 1.0); }
)";

constexpr const char* kOverlayMaskFs = R"(
out vec4 oColor;
void main() { oColor = vec4(0.0); }
)";

constexpr const char* kOverlayFs = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

// Plain colour quads (the banner, bars): a texture read of white costs llvmpipe as much as
// any other, and the texture read is most of what an overlay pixel costs.
constexpr const char* kOverlayPlainFs = R"(
flat in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, eye = -1, sunDir = -1, sunColor = -1, sky = -1, ground = -1, fogColor = -1, fog = -1;
    GLint tex = -1, camRight = -1, camUp = -1, screen = -1;
    GLint shadowMap = -1, shadowMatrix = -1, shadow = -1, invViewProj = -1, horizon = -1, zenith = -1;
};

GLuint Compile(GLenum stage, const char* body, bool withLight, const char* defines, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* parts[] = {kShaderHeader, defines, withLight ? kFogAndLight : "", body};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* vs, const char* fs, bool vsLight, bool fsLight, std::string& error,
          const char* defines = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, vsLight, defines, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, fsLight, defines, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // Detached, the shader objects (their source and compiled form) are freed now, not
    // kept beside the linked program for as long as it lives.
    glDetachShader(p.id, v);
    glDetachShader(p.id, f);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        return false;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProj = loc("uViewProj");
    p.eye = loc("uEye");
    p.sunDir = loc("uSunDir");
    p.sunColor = loc("uSunColor");
    p.sky = loc("uSky");
    p.ground = loc("uGround");
    p.fogColor = loc("uFogColor");
    p.fog = loc("uFog");
    p.tex = loc("uTex");
    p.camRight = loc("uCamRight");
    p.camUp = loc("uCamUp");
    p.screen = loc("uScreen");
    p.shadowMap = loc("uShadowMap");
    p.shadowMatrix = loc("uShadowMatrix");
    p.shadow = loc("uShadow");
    p.invViewProj = loc("uInvViewProj");
    p.horizon = loc("uHorizon");
    p.zenith = loc("uZenith");
    return true;
}

// Per-instance data of a mesh batch.
struct Instance {
    float model[16];
    float color[4];
};

// What a mesh draw's shader has to do, as bits of its variant; each combination is its own
// program. Unlit draws take neither the shading nor the sun's shadow.
constexpr unsigned kLit = 1, kFlat = 2, kTextured = 4, kSunShadow = 8, kMeshVariants = 16;

// The sun's shadow map covers a disc of this radius (metres) ahead of the camera; beyond
// it the blob shadows stand in. 1024 texels across give about 5 cm a texel.
constexpr float kShadowRadius = 24.0f;
// Where the map's rim has faded out completely (in radii; the mesh shader's smoothstep).
constexpr float kShadowFadeEnd = 0.95f;
constexpr int kShadowMapSize = 1024;

class GlRendererImpl final : public GlRenderer {
public:
    bool Init(std::string& error) {
#ifdef LINERACER_GLES
        constexpr bool kDesktop = false;
        constexpr int kMinVersion = 30;
#else
        constexpr bool kDesktop = true;
        constexpr int kMinVersion = 33;
#endif
        if (epoxy_is_desktop_gl() != kDesktop || epoxy_gl_version() < kMinVersion) {
            error = "the GL context is version " + std::to_string(epoxy_gl_version()) + ", the renderer needs " +
                    std::to_string(kMinVersion);
            return false;
        }
        if (!Link(shadow_, kShadowVs, kShadowFs, false, true, error)) return false;
        if (!Link(particle_, kParticleVs, kParticleFs, false, true, error)) return false;
        if (!Link(overlay_, kOverlayVs, kOverlayFs, false, false, error)) return false;
        if (!Link(overlayPlain_, kOverlayVs, kOverlayPlainFs, false, false, error)) return false;
        // Quads drawn texel for pixel read texel centres: nearest gives what bilinear would,
        // at about half the cost on llvmpipe.
        glGenSamplers(1, &texelSampler_);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(texelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!Link(overlayMask_, kOverlayMaskVs, kOverlayMaskFs, false, false, error)) return false;
        if (!Link(depth_, kDepthVs, kDepthFs, false, false, error)) return false;
        if (!Link(sky_, kSkyVs, kSkyFs, false, false, error)) return false;
        glGenVertexArrays(1, &skyVao_);

        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!shadowOk) {
            // Still a picture without sun shadows; the blobs remain.
            Debug::LogError("GL renderer: the driver refused the shadow map, drawing without it");
            glDeleteFramebuffers(1, &shadowFbo_);
            shadowFbo_ = 0;
        }
        // Shadow samplers read unit 1 always, so they never share a unit with a colour sampler.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glActiveTexture(GL_TEXTURE0);

        glGenBuffers(1, &instanceVbo_);
        // Unit quad shared by shadows and particles (two triangles, corners at +-0.5).
        const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
        glGenBuffers(1, &quadVbo_);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glGenVertexArrays(1, &quadVao_);
        glBindVertexArray(quadVao_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribDivisor(1, 1);
        glVertexAttribDivisor(2, 1);

        glGenBuffers(1, &overlayVbo_);
        glGenVertexArrays(1, &overlayVao_);
        glBindVertexArray(overlayVao_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
        glGenBuffers(1, &overlayIbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
        glGenBuffers(1, &maskVbo_);
        glGenVertexArrays(1, &maskVao_);
        glBindVertexArray(maskVao_);
        glBindBuffer(GL_ARRAY_BUFFER, maskVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glBindVertexArray(0);

        WarmUpNext();
        return true;
    }


    // The mesh variants are linked as the warm-up first draws them.
    bool WarmUpNext() override {
        if (warmedParts_ >= GlWarmUp::kParts) return false;
        WarmUp(static_cast<GlWarmUp::Part>(warmedParts_));
        return ++warmedParts_ < GlWarmUp::kParts;
    }

    // Draws frames of every kind in `part` once, so the driver compiles its code for them now.
    void WarmUp(GlWarmUp::Part part) {
        GlWarmUp warm(part);
        Draw(warm.frame());
        glFinish();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Its textures die here: the overlay must not take a later texture at the same address for them.
        overlayValid_ = false;
    }

    ~GlRendererImpl() override {
        for (const Program* p : {&shadow_, &particle_, &overlay_, &overlayPlain_, &overlayMask_, &depth_, &sky_})
            if (p->id) glDeleteProgram(p->id);
        glDeleteSamplers(1, &texelSampler_);
        for (const Program& p : meshPrograms_)
            if (p.id) glDeleteProgram(p.id);
        glDeleteVertexArrays(1, &skyVao_);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
        glDeleteBuffers(1, &instanceVbo_);
        glDeleteBuffers(1, &quadVbo_);
        glDeleteBuffers(1, &overlayVbo_);
        glDeleteBuffers(1, &overlayIbo_);
        glDeleteVertexArrays(1, &quadVao_);
        glDeleteVertexArrays(1, &overlayVao_);
        glDeleteBuffers(1, &maskVbo_);
        glDeleteVertexArrays(1, &maskVao_);
    }

    void Draw(const RenderFrame& frame) override {
        stats_ = {};
        uploads_.ReleaseDead();
        glViewport(0, 0, frame.width, frame.height);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Meshes wind counter-clockwise in the left-handed world; the Z mirror of the view
        // turns that into clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        PrepareOverlayMask(frame);

        // The sun's shadows belong to the first screen camera lit by the scene.
        sunShadow_ = {};
        for (const RenderPass& pass : frame.passes)
            if (!pass.view.target && !pass.ownLighting && !screenCovered_) {
                DrawShadowMap(frame, pass);
                break;
            }

        bool screenCleared = false;
        const RenderTexture* bound = nullptr;
        for (size_t i = 0; i < frame.passes.size(); ++i) {
            const RenderPass& pass = frame.passes[i];
            const RenderTexture* target = pass.view.target;
            // Under an opaque screen (a loading screen) nobody sees the screen's cameras:
            // their meshes and pictures are only sent, so the frame that shows them does
            // not pay for that.
            if (!target && screenCovered_) {
                UploadPass(pass);
                continue;
            }
            // The first camera of each target clears it whatever its flags say.
            bool first = i == 0 || frame.passes[i - 1].view.target != target;
            if (target) {
                // Pictures of a remade target now sample its new buffers, flipped.
                if (uploads_.BindTarget(*target)) overlayValid_ = false;
                bound = target;
            } else if (bound || !screenCleared) {
                if (bound) glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, frame.width, frame.height);
                bound = nullptr;
                first = !screenCleared;
                screenCleared = true;
            }
            const Color& bg = pass.view.background;
            const bool sky = pass.view.clearFlags == 3;
            if (pass.view.clearFlags == 0 || sky || first) {
                // A picture keeps its background's alpha, so a panel shows through its corners.
                glClearColor(bg.r, bg.g, bg.b, target ? bg.a : 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (pass.view.clearFlags == 1) {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            const bool depthCleared = pass.view.clearFlags <= 1 || sky || first;
            if (!target && depthCleared) DrawOverlayMask();
            DrawMeshes(frame, pass, pass.opaque, false);
            if (sky) DrawSky(frame, pass);
            DrawShadows(frame, pass);
            DrawMeshes(frame, pass, pass.transparent, true);
            DrawParticles(frame, pass);
        }
        if (bound) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.width, frame.height);
        if (!screenCleared) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        DrawOverlay(frame);
        glBindVertexArray(0);
        stats_.uploads = uploads_.TakeSentCount();
        stats_.sceneCovered = screenCovered_;
    }

    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override {
        if (width <= 0 || height <= 0) return false;
        std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // GL rows run bottom to top; images top to bottom.
        rgba.resize(raw.size());
        size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return true;
    }

    const Stats& stats() const override { return stats_; }
    void Finish() override { glFinish(); }

private:
    void SetEnvironment(const Program& p, const RenderFrame& frame, const RenderPass& pass) {
        const RenderSettingsState& e = pass.ownLighting ? pass.lighting : frame.environment;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, pass.view.viewProjection);
        glUniform3f(p.eye, pass.view.position.x, pass.view.position.y, pass.view.position.z);
        Vector3 sun = e.sunDirection.normalized();
        if (sun.sqrMagnitude() < 0.5f) sun = Vector3::down();
        glUniform3f(p.sunDir, sun.x, sun.y, sun.z);
        const float k = std::max(e.sunIntensity, 0.0f);
        glUniform3f(p.sunColor, e.sunColor.r * k, e.sunColor.g * k, e.sunColor.b * k);
        if (p.shadowMap >= 0) glUniform1i(p.shadowMap, 1);
        if (p.shadow >= 0) {
            const bool mapped = sunShadow_.on && &pass == sunShadow_.pass;
            glUniform4f(p.shadow, sunShadow_.centre.x, sunShadow_.centre.z, mapped ? kShadowRadius : 0.0f,
                        1.0f / kShadowMapSize);
            if (mapped && p.shadowMatrix >= 0) glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, sunShadow_.matrix);
        }
        glUniform3f(p.sky, e.ambientSkyColor.r, e.ambientSkyColor.g, e.ambientSkyColor.b);
        glUniform3f(p.ground, e.ambientGroundColor.r, e.ambientGroundColor.g, e.ambientGroundColor.b);
        glUniform3f(p.fogColor, e.fogColor.r, e.fogColor.g, e.fogColor.b);
        glUniform3f(p.fog, e.fogStartDistance, e.fogEndDistance, e.fog ? 1.0f : 0.0f);
        if (p.tex >= 0) glUniform1i(p.tex, 0);
    }

    // Whether any point of the item can fall in the sun's shadow: lit, and within the
    // map's disc before its rim has faded out (`kShadowFadeEnd`, as in the shader).
    bool ReachesShadowMap(const DrawItem& d) const {
        if (d.material->unlit) return false;
        const float dx = d.centre.x - sunShadow_.centre.x, dz = d.centre.z - sunShadow_.centre.z;
        const float reach = kShadowFadeEnd * kShadowRadius + d.radius;
        return dx * dx + dz * dz < reach * reach;
    }

    // The shader variant an item needs; the sun's shadow only where it can fall (the lookup
    // costs a software driver about a quarter of the frame).
    unsigned VariantOf(const DrawItem& d, bool mapped) const {
        const Material& m = *d.material;
        unsigned v = m.texture ? kTextured : 0;
        if (m.unlit) return v;
        v |= kLit;
        if (m.shading == Material::Shading::Flat) v |= kFlat;
        if (mapped && ReachesShadowMap(d)) v |= kSunShadow;
        return v;
    }

    // The program of a mesh variant, linked when a draw first needs it; null when the
    // driver refused it (logged once, its items are left out).
    const Program* MeshProgram(unsigned variant) {
        Program& p = meshPrograms_[variant];
        if (p.id || meshRefused_[variant]) return p.id ? &p : nullptr;
        std::string defines, error;
        if (variant & kLit) defines += "#define LIT\n";
        if (variant & kFlat) defines += "#define FLAT\n";
        if (variant & kTextured) defines += "#define TEXTURED\n";
        if (variant & kSunShadow) defines += "#define SUN_SHADOW\n";
        if (Link(p, kMeshVs, kMeshFs, false, true, error, defines.c_str())) return &p;
        if (p.id) glDeleteProgram(p.id);
        p.id = 0;
        meshRefused_[variant] = true;
        Debug::LogError("GL renderer: mesh shader variant " + std::to_string(variant) + " refused, its meshes are not drawn: " +
                        error);
        return nullptr;
    }

    void DrawMeshes(const RenderFrame& frame, const RenderPass& pass, const std::vector<DrawItem>& items, bool blended) {
        if (items.empty()) return;
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const bool mapped = sunShadow_.on && &pass == sunShadow_.pass;
        if (!blended) {
            for (auto& v : byVariant_) v.clear();
            for (const DrawItem& d : items) byVariant_[VariantOf(d, mapped)].push_back(&d);
            // The variants without the map first, so the driver finishes drawing the map
            // meanwhile instead of holding the first shadowed draw until it has; within
            // each, the variant with the nearest item first.
            variantOrder_.clear();
            for (unsigned v = 0; v < kMeshVariants; ++v) {
                if (byVariant_[v].empty()) continue;
                float nearest = byVariant_[v].front()->distance;
                for (const DrawItem* d : byVariant_[v]) nearest = std::min(nearest, d->distance);
                variantOrder_.push_back({v, nearest});
            }
            std::sort(variantOrder_.begin(), variantOrder_.end(), [](const VariantRun& a, const VariantRun& b) {
                const bool sa = a.variant & kSunShadow, sb = b.variant & kSunShadow;
                if (sa != sb) return sb;
                return a.nearest < b.nearest;
            });
            for (const VariantRun& r : variantOrder_) DrawWith(r.variant, frame, pass, byVariant_[r.variant], true);
        } else {
            // Far to near stays: runs of neighbours that need the same variant.
            std::vector<const DrawItem*>& run = byVariant_[0];
            run.clear();
            unsigned runVariant = 0;
            for (const DrawItem& d : items) {
                const unsigned v = VariantOf(d, mapped);
                if (v != runVariant && !run.empty()) {
                    DrawWith(runVariant, frame, pass, run, false);
                    run.clear();
                }
                runVariant = v;
                run.push_back(&d);
            }
            DrawWith(runVariant, frame, pass, run, false);
        }
        if (blended) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void DrawWith(unsigned variant, const RenderFrame& frame, const RenderPass& pass, const std::vector<const DrawItem*>& items,
                  bool batch) {
        if (items.empty()) return;
        const Program* p = MeshProgram(variant);
        if (!p) return;
        glUseProgram(p->id);
        SetEnvironment(*p, frame, pass);
        SubmitBatches(items, batch, variant & kTextured);
        if (variant & kSunShadow) stats_.shadowReceivers += static_cast<int>(items.size());
    }

    // Instanced draws of the items with the program in use. With `batch` (opaque items)
    // they are grouped by mesh and texture, nearest group first so the depth test spares
    // the shading of what lies behind; without, they keep their order (blended far to
    // near) and only neighbours that share both are merged. `textured`: the program samples
    // the material's texture on unit 0.
    void SubmitBatches(const std::vector<const DrawItem*>& items, bool batch, bool textured) {
        order_.assign(items.begin(), items.end());
        if (batch) {
            std::sort(order_.begin(), order_.end(), [](const DrawItem* a, const DrawItem* b) {
                if (a->mesh->uid() != b->mesh->uid()) return a->mesh->uid() < b->mesh->uid();
                return a->material->texture < b->material->texture;
            });
            groups_.clear();
            for (size_t start = 0, end = 0; start < order_.size(); start = end) {
                float nearest = order_[start]->distance;
                for (end = start + 1; end < order_.size() && SameBatch(*order_[end], *order_[start]); ++end)
                    nearest = std::min(nearest, order_[end]->distance);
                groups_.push_back({start, end, nearest});
            }
            std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
            grouped_.clear();
            for (const Group& g : groups_) grouped_.insert(grouped_.end(), order_.begin() + g.start, order_.begin() + g.end);
            order_.swap(grouped_);
        }
        instances_.resize(order_.size());
        for (size_t i = 0; i < order_.size(); ++i) {
            const DrawItem& d = *order_[i];
            Instance& in = instances_[i];
            std::memcpy(in.model, d.model, sizeof in.model);
            const Color& c = d.material->color;
            in.color[0] = c.r;
            in.color[1] = c.g;
            in.color[2] = c.b;
            in.color[3] = c.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data());

        glActiveTexture(GL_TEXTURE0);
        size_t start = 0;
        while (start < order_.size()) {
            const Mesh* m = order_[start]->mesh;
            const Texture2D* t = order_[start]->material->texture;
            size_t end = start + 1;
            while (end < order_.size() && SameBatch(*order_[end], *order_[start])) ++end;
            GlUploads::GpuMesh& g = uploads_.MeshFor(*m);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            auto base = static_cast<uintptr_t>(start * sizeof(Instance));
            for (GLuint col = 0; col < 4; ++col)
                glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(base + offsetof(Instance, model) + col * 16));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
            if (textured) glBindTexture(GL_TEXTURE_2D, uploads_.TextureFor(t));
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - start));
            ++stats_.drawCalls;
            stats_.instances += static_cast<int>(end - start);
            start = end;
        }
    }

    // Depth of every lit opaque item near the camera's ground, seen from the sun through an
    // orthographic box that follows the camera in whole texels (so shadow edges hold still).
    void DrawShadowMap(const RenderFrame& frame, const RenderPass& pass) {
        if (!shadowFbo_ || pass.opaque.empty()) return;
        const RenderSettingsState& e = frame.environment;
        Vector3 sun = e.sunDirection.normalized();
        if (sun.y > -0.1f || e.sunIntensity <= 0) return;  // no sun above the horizon
        Vector3 forward = pass.view.rotation * Vector3::forward();
        forward.y = 0;
        forward = forward.sqrMagnitude() > 1e-4f ? forward.normalized() : Vector3::zero();
        Vector3 centre = pass.view.position + forward * (kShadowRadius * 0.7f);
        glm::vec3 c(centre.x, pass.view.position.y - 3.0f, centre.z), l(sun.x, sun.y, sun.z);
        glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        constexpr float kReach = 120.0f;  // casters up to this far above the centre along the sun
        glm::mat4 view = glm::lookAt(c - l * kReach, c, up);
        glm::mat4 proj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, kReach * 2.0f);
        glm::mat4 vp = proj * view;
        glm::vec4 origin = vp * glm::vec4(0, 0, 0, 1);
        const float texel = 2.0f / kShadowMapSize;
        vp = glm::translate(glm::mat4(1), glm::vec3(std::round(origin.x / texel) * texel - origin.x,
                                                    std::round(origin.y / texel) * texel - origin.y, 0)) *
             vp;

        casters_.clear();
        for (const DrawItem& d : pass.opaque) {
            if (d.material->unlit || !d.material->castShadows) continue;
            // Road and ground pieces this large lie flat under everything: they receive
            // shadows but would only fill the whole map as casters.
            if (d.radius > kShadowRadius) continue;
            // Kerbs and lane paint lie flat on the road: nothing of theirs to see.
            Vector3 lo = d.mesh->boundsMin(), hi = d.mesh->boundsMax();
            if ((hi.y - lo.y) * glm::length(glm::vec3(d.model[4], d.model[5], d.model[6])) < 0.15f) continue;
            glm::vec4 p = vp * glm::vec4(d.centre.x, d.centre.y, d.centre.z, 1);
            float r = d.radius / kShadowRadius;
            if (std::abs(p.x) > 1 + r || std::abs(p.y) > 1 + r) continue;
            casters_.push_back(&d);
        }
        if (casters_.empty()) return;

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth_.id);
        glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        SubmitBatches(casters_, true, false);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.width, frame.height);

        // Clip space to texture space and depth 0..1.
        glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
        std::memcpy(sunShadow_.matrix, glm::value_ptr(bias * vp), sizeof sunShadow_.matrix);
        sunShadow_.centre = centre;
        sunShadow_.pass = &pass;
        sunShadow_.on = true;
        stats_.shadowCasters = static_cast<int>(casters_.size());
    }

    void DrawSky(const RenderFrame& frame, const RenderPass& pass) {
        const RenderSettingsState& e = pass.ownLighting ? pass.lighting : frame.environment;
        glm::mat4 inv = glm::inverse(glm::make_mat4(pass.view.viewProjection));
        glUseProgram(sky_.id);
        glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
        glUniform3f(sky_.eye, pass.view.position.x, pass.view.position.y, pass.view.position.z);
        const Color horizon = e.fog ? e.fogColor : pass.view.background, zenith = e.SkyZenith();
        glUniform3f(sky_.horizon, horizon.r, horizon.g, horizon.b);
        glUniform3f(sky_.zenith, zenith.r, zenith.g, zenith.b);
        Vector3 sun = e.sunDirection.normalized();
        if (sun.sqrMagnitude() < 0.5f) sun = Vector3::down();
        glUniform3f(sky_.sunDir, sun.x, sun.y, sun.z);
        // The glow takes the light's hue at full strength, however dim the light is set.
        const float m = std::max({e.sunColor.r, e.sunColor.g, e.sunColor.b, 1e-3f});
        glUniform3f(sky_.sunColor, e.sunColor.r / m, e.sunColor.g / m, e.sunColor.b / m);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void DrawShadows(const RenderFrame& frame, const RenderPass& pass) {
        if (frame.shadows.empty()) return;
        scratch_.clear();
        GLsizei count = 0;
        for (const ShadowItem& s : frame.shadows) {
            if (!InMask(pass, s.layer)) continue;
            ++count;
            scratch_.insert(scratch_.end(), {s.position.x, s.position.y, s.position.z, s.yawDegrees * Mathf::Deg2Rad,
                                             s.size.x, s.size.y, s.opacity, 0.0f});
        }
        if (count == 0) return;
        glUseProgram(shadow_.id);
        SetEnvironment(shadow_, frame, pass);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -2.0f);
        DrawQuads(count);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawParticles(const RenderFrame& frame, const RenderPass& pass) {
        if (frame.particles.empty()) return;
        scratch_.clear();
        GLsizei count = 0;
        for (const Billboard& b : frame.particles) {
            if (!InMask(pass, b.layer)) continue;
            ++count;
            scratch_.insert(scratch_.end(), {b.position.x, b.position.y, b.position.z, b.size, b.color.r, b.color.g, b.color.b,
                                             b.color.a});
        }
        if (count == 0) return;
        glUseProgram(particle_.id);
        SetEnvironment(particle_, frame, pass);
        Vector3 right = pass.view.rotation * Vector3::right(), up = pass.view.rotation * Vector3::up();
        glUniform3f(particle_.camRight, right.x, right.y, right.z);
        glUniform3f(particle_.camUp, up.x, up.y, up.z);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        DrawQuads(count);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        stats_.particles += count;
    }

    static bool SameBatch(const DrawItem& a, const DrawItem& b) {
        return a.mesh == b.mesh && a.material->texture == b.material->texture;
    }

    static bool InMask(const RenderPass& pass, int layer) {
        return (static_cast<uint32_t>(pass.view.cullingMask) >> (layer & 31)) & 1u;
    }

    // Instanced unit quads with two vec4 attributes per instance taken from scratch_.
    void DrawQuads(GLsizei count) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
        glBindVertexArray(quadVao_);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 32, nullptr);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(16));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        ++stats_.drawCalls;
    }

    // Vertices and texture runs of the overlay; rebuilt and uploaded only when the quads
    // differ from the last frame's, so a still UI hands nothing over.
    void PrepareOverlay(const std::vector<OverlayQuad>& quads) {
        static_assert(sizeof(OverlayQuad) == 12 * sizeof(float) + sizeof(void*), "quads compare bytewise: no padding");
        if (overlayValid_ && quads.size() == overlayQuads_.size() &&
            (quads.empty() || std::memcmp(quads.data(), overlayQuads_.data(), quads.size() * sizeof(OverlayQuad)) == 0))
            return;
        overlayQuads_.assign(quads.begin(), quads.end());
        overlayValid_ = true;
        overlayRuns_.clear();
        scratch_.clear();
        size_t drawn = 0;
        for (size_t start = 0; start < quads.size();) {
            const Texture2D* t = quads[start].texture;
            const bool flip = uploads_.IsTarget(t);
            const bool exact = !flip && TexelForPixel(quads[start]);
            OverlayRun run{t, drawn, 0, exact};
            for (; start < quads.size() && quads[start].texture == t && (flip || TexelForPixel(quads[start]) == exact); ++start) {
                const OverlayQuad& q = quads[start];
                // Nothing to blend: fully transparent or empty quads cost fill and vertices.
                if (q.color.a <= 0 || q.x1 == q.x0 || q.y1 == q.y0) continue;
                const float c[4] = {q.color.r, q.color.g, q.color.b, q.color.a};
                // A camera's picture has its first row at the bottom, unlike uploaded images.
                float v0 = flip ? 1 - q.v0 : q.v0, v1 = flip ? 1 - q.v1 : q.v1;
                const float corners[4][4] = {{q.x0, q.y0, q.u0, v1}, {q.x1, q.y0, q.u1, v1},
                                             {q.x1, q.y1, q.u1, v0}, {q.x0, q.y1, q.u0, v0}};
                for (const auto& k : corners) scratch_.insert(scratch_.end(), {k[0], k[1], k[2], k[3], c[0], c[1], c[2], c[3]});
                ++run.count;
            }
            if (run.count) overlayRuns_.push_back(run);
            drawn += run.count;
        }
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(), GL_STATIC_DRAW);
        // The same two triangles per quad as ever (0 1 2, 0 2 3), so pixels do not move.
        if (drawn > overlayIndexQuads_) {
            overlayIndexQuads_ = std::max(drawn, overlayIndexQuads_ * 2);
            std::vector<uint32_t> indices;
            indices.reserve(overlayIndexQuads_ * 6);
            for (uint32_t i = 0; i < overlayIndexQuads_; ++i)
                indices.insert(indices.end(), {i * 4, i * 4 + 1, i * 4 + 2, i * 4, i * 4 + 2, i * 4 + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        }
    }

    // Vertices of the overlay's opaque quads, as two triangles each with the overlay's own
    // corners and diagonal; uploaded only when they change.
    // What drawing the pass would have sent to the GPU, without drawing it.
    void UploadPass(const RenderPass& pass) {
        for (const std::vector<DrawItem>* items : {&pass.opaque, &pass.transparent})
            for (const DrawItem& d : *items) {
                uploads_.MeshFor(*d.mesh);
                if (d.material->texture) uploads_.TextureFor(d.material->texture);
            }
    }

    void PrepareOverlayMask(const RenderFrame& frame) {
        maskScratch_.clear();
        maskScreen_[0] = static_cast<float>(std::max(frame.width, 1));
        maskScreen_[1] = static_cast<float>(std::max(frame.height, 1));
        screenCovered_ = false;
        opacity_.NewFrame();
        for (const OverlayQuad& q : frame.overlay) {
            if (q.x1 == q.x0 || q.y1 == q.y0 || (q.texture && uploads_.IsTarget(q.texture))) continue;
            if (opacity_.IsOpaque(q)) {
                maskScratch_.insert(maskScratch_.end(), {q.x0, q.y0, q.x1, q.y0, q.x1, q.y1, q.x0, q.y0, q.x1, q.y1, q.x0, q.y1});
                if (std::min(q.x0, q.x1) <= 0 && std::min(q.y0, q.y1) <= 0 && std::max(q.x0, q.x1) >= static_cast<float>(frame.width) &&
                    std::max(q.y0, q.y1) >= static_cast<float>(frame.height))
                    screenCovered_ = true;
                continue;
            }
            // A round or rounded picture still hides the scene inside its rim.
            float x0, y0, x1, y1;
            if (opacity_.OpaqueInside(q, x0, y0, x1, y1))
                maskScratch_.insert(maskScratch_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
        maskVertices_ = static_cast<GLsizei>(maskScratch_.size() / 2);
        if (maskScratch_ == maskUploaded_) return;
        maskUploaded_ = maskScratch_;
        glBindBuffer(GL_ARRAY_BUFFER, maskVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maskScratch_.size() * sizeof(float)), maskScratch_.data(),
                     GL_STATIC_DRAW);
    }

    void DrawOverlayMask() {
        if (!maskVertices_) return;
        glUseProgram(overlayMask_.id);
        glUniform2f(overlayMask_.screen, maskScreen_[0], maskScreen_[1]);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthFunc(GL_ALWAYS);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(maskVao_);
        glDrawArrays(GL_TRIANGLES, 0, maskVertices_);
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthFunc(GL_LEQUAL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void DrawOverlay(const RenderFrame& frame) {
        if (frame.overlay.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float width = static_cast<float>(std::max(frame.width, 1)), height = static_cast<float>(std::max(frame.height, 1));
        glUseProgram(overlayPlain_.id);
        glUniform2f(overlayPlain_.screen, width, height);
        glUseProgram(overlay_.id);
        glUniform2f(overlay_.screen, width, height);
        glUniform1i(overlay_.tex, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao_);
        PrepareOverlay(frame.overlay);
        GLuint program = overlay_.id, sampler = 0;
        for (const OverlayRun& run : overlayRuns_) {
            if (const GLuint p = run.texture ? overlay_.id : overlayPlain_.id; p != program) glUseProgram(program = p);
            if (run.texture) {
                glBindTexture(GL_TEXTURE_2D, uploads_.TextureFor(run.texture));
                if (const GLuint s = run.exact ? texelSampler_ : 0; s != sampler) glBindSampler(0, sampler = s);
            }
            auto first = static_cast<GLuint>(run.first * 4), last = static_cast<GLuint>((run.first + run.count) * 4 - 1);
            glDrawRangeElements(GL_TRIANGLES, first, last, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(run.first * 6 * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
        if (sampler) glBindSampler(0, 0);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }

    // True when `q` puts one texel on each pixel with texel centres on pixel centres (text
    // on whole pixels at its own size): every sample then lands on a texel centre.
    static bool TexelForPixel(const OverlayQuad& q) {
        const Texture2D* t = q.texture;
        if (!t || t->width() <= 0 || t->height() <= 0) return false;
        const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
        auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
        return whole(q.x0) && whole(q.y0) && whole(q.u0 * w) && whole(q.v0 * h) &&
               std::abs(std::abs(q.x1 - q.x0) - std::abs(q.u1 - q.u0) * w) < 1e-3f &&
               std::abs(std::abs(q.y1 - q.y0) - std::abs(q.v1 - q.v0) * h) < 1e-3f;
    }

    struct OverlayRun {
        const Texture2D* texture;
        size_t first, count;  // in quads
        bool exact;           // every quad TexelForPixel: sampled nearest
    };

    struct SunShadow {
        bool on = false;
        const RenderPass* pass = nullptr;
        Vector3 centre;
        float matrix[16]{};
    };

    Program shadow_, particle_, overlay_, overlayPlain_, overlayMask_, depth_, sky_;
    GLuint texelSampler_ = 0;
    Program meshPrograms_[kMeshVariants];
    bool meshRefused_[kMeshVariants]{};
    std::vector<const DrawItem*> byVariant_[kMeshVariants];
    struct VariantRun {
        unsigned variant;
        float nearest;
    };
    std::vector<VariantRun> variantOrder_;
    GLuint skyVao_ = 0, shadowTexture_ = 0, shadowFbo_ = 0;
    SunShadow sunShadow_;
    std::vector<const DrawItem*> casters_, grouped_;
    struct Group {
        size_t start, end;
        float nearest;
    };
    std::vector<Group> groups_;
    GLuint instanceVbo_ = 0, quadVbo_ = 0, quadVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0, overlayVao_ = 0;
    // Per-instance attributes of the mesh batches (locations 4 to 8, see Instance).
    GlUploads uploads_{[] {
        for (GLuint a = 4; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }};
    std::vector<const DrawItem*> order_;
    std::vector<Instance> instances_;
    std::vector<float> scratch_;
    std::vector<OverlayQuad> overlayQuads_;
    std::vector<OverlayRun> overlayRuns_;
    size_t overlayIndexQuads_ = 0;
    bool overlayValid_ = false;
    OverlayOpacity opacity_;
    GLuint maskVbo_ = 0, maskVao_ = 0;
    GLsizei maskVertices_ = 0;
    float maskScreen_[2] = {1, 1};
    std::vector<float> maskScratch_, maskUploaded_;
    int warmedParts_ = GlWarmUp::FirstScreen;  // the parts drawn so far
    bool screenCovered_ = false;  // an opaque overlay quad covers the whole screen this frame
    Stats stats_;
};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    auto r = std::make_unique<GlRendererImpl>();
    if (!r->Init(error)) return nullptr;
    return r;
}
