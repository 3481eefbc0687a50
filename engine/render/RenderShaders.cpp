#include "engine/render/RenderShaders.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <string>

namespace engine::shaders {

// Both stages are built in variants by the renderer (see linkVariant), one per kind of shadow and
// of surface:
//   SHADOWS  0 none, 1 hard, 2 soft (four filtered look-ups)
//   SURFACE  0 plain, 1 a pattern mask, 2 a puff (a particle), 3 the checker of paved slabs
// A software renderer runs both sides of every branch on its lanes, the skipped side included, so
// a branch on a uniform would pay for pattern and shadow look-ups on every pixel of every surface;
// a variant holds only what its surfaces use. The puff's discard lives in its own variant too,
// which leaves every opaque surface free to be depth-tested before it is shaded.
//
// The light a surface takes from the sun and the sky depends only on its normal, and the scenery's
// faces are flat, so it is worked out here at the corners and the pixels only mix it with their
// shadow: the per-pixel work left is the highlight, the shadow look-up, the pattern and the fog,
// which change across a face. Colours are authored in sRGB; lighting happens in linear light
// (gamma 2: a square here and a square root at the end cost a fraction of two powers per pixel on
// a software renderer).
const char* const kMeshVertex = R"(#version 330 core
#ifndef SHADOWS
#define SHADOWS 0
#endif
#ifndef SURFACE
#define SURFACE 0
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform int uUnlit;
out vec3 vToEye;
out vec4 vLit;     // rgb: the light no shadow falls on (with the colour, but for a pattern); a: alpha
out vec3 vMirror;  // the sun reflected about the normal; none where the face is turned from the sun
#if SHADOWS != 0
out vec3 vSun;     // the sun's own share, which a shadow takes away
out vec3 vLight;
#endif
#if SURFACE != 0
out vec2 vUv;
#endif
#if SURFACE == 1 || SURFACE == 3
out vec3 vColor;  // the pattern mixes its colour in per pixel, before the light
#endif
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    // For a rotation times a scale the inverse transpose is the matrix itself with each axis
    // divided by its squared length: no inverse per vertex.
    mat3 m = mat3(aModel);
    vec3 axes = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vec3 n = normalize(m * (aNormal / axes));
    vec3 albedo = aColor.rgb * aColor.rgb;
#if SURFACE == 1 || SURFACE == 3
    vColor = albedo;
    albedo = vec3(1.0);
#endif
    float facing = dot(n, -uSunDir);
    float diffuse = max(facing, 0.0);
    // Soft light from all round: the sky's from above, the ground's duller bounce from below.
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    vec3 sun = albedo * uSunColor * diffuse;
    vec3 base = albedo * ambient;
    vMirror = diffuse > 0.0 ? reflect(uSunDir, n) : vec3(0.0);
    if (uUnlit == 1) {  // markers and arrows glow in their own colour
        base = albedo;
        sun = vec3(0.0);
        vMirror = vec3(0.0);
    }
#if SHADOWS != 0
    vLit = vec4(base, aColor.a);
    vSun = sun;
    // The sun's view is orthographic (w stays 1) and its matrix already maps onto the shadow
    // map's texture coordinates and depth range, so a pixel reads its place in the map as it is;
    // the bias against a surface shadowing itself depends on the face's slope to the sun alone.
    vLight = (uLightViewProj * world).xyz;
    vLight.z -= max(0.0025 * (1.0 - facing), 0.0008);
#else
    vLit = vec4(base + sun, aColor.a);
#endif
#if SURFACE != 0
    vUv = aUv;
#endif
    vToEye = uCameraPos - world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Light colours arrive already linear. The result goes back to sRGB here, because software GL
// (Xvfb) offers no sRGB framebuffer.
const char* const kMeshFragment = R"(#version 330 core
#ifndef SHADOWS
#define SHADOWS 0
#endif
#ifndef SURFACE
#define SURFACE 0
#endif
in vec3 vToEye;
in vec4 vLit;
in vec3 vMirror;
#if SHADOWS != 0
in vec3 vSun;
in vec3 vLight;
#endif
#if SURFACE != 0
in vec2 vUv;
#endif
#if SURFACE == 1 || SURFACE == 3
in vec3 vColor;
#endif
uniform vec3 uPatternColor;
uniform sampler2D uPatternMask;
uniform vec2 uUvOffset;
uniform int uPatternTaps;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFog;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

#if SHADOWS != 0
// The map compares depths itself (a shadow sampler): each look-up says how lit the point is, and
// with linear filtering (soft shadows) it already blends the four nearest texels, so four
// look-ups half a texel apart give a soft edge over three texels.
float shadowAt() {
    vec3 at = vLight;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0 || at.z > 1.0) return 1.0;
    float lit;
#if SHADOWS == 1
    lit = texture(uShadowMap, at);
#else
    vec2 h = 0.5 / vec2(textureSize(uShadowMap, 0));
    lit = 0.25 * (texture(uShadowMap, at + vec3(-h.x, -h.y, 0.0)) + texture(uShadowMap, at + vec3(h.x, -h.y, 0.0)) +
                  texture(uShadowMap, at + vec3(-h.x, h.y, 0.0)) + texture(uShadowMap, at + vec3(h.x, h.y, 0.0)));
#endif
    return mix(0.35, 1.0, lit);
}
#endif

#if SURFACE == 1
// A pattern read with its level of detail worked out here and a fixed number of taps along the
// direction the surface is stretched in (a road seen at a grazing angle): the sharpness of
// anisotropic filtering without the driver's own anisotropic sampler, whose loop count comes from
// the derivatives and, in a software renderer, can run for seconds on the wild coordinates that
// pixels beside a triangle's edge carry. Every count here is fixed; a bad derivative only picks a
// blurry level.
float patternAt(vec2 uv) {
    vec2 size = vec2(textureSize(uPatternMask, 0));
    vec2 dx = dFdx(uv) * size, dy = dFdy(uv) * size;
    float lx = dot(dx, dx), ly = dot(dy, dy);
    float major = sqrt(max(lx, ly)), minor = sqrt(min(lx, ly));
    float taps = float(uPatternTaps);
    float lod = log2(max(max(major / taps, minor), 1e-6));
    if (!(lod >= 0.0)) lod = 0.0;  // also catches a NaN
    lod = min(lod, 12.0);
    vec2 along = (lx > ly ? dFdx(uv) : dFdy(uv));
    if (!(dot(along, along) < 1.0)) along = vec2(0.0);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (i >= uPatternTaps) break;
        float t = (float(i) + 0.5) / taps - 0.5;
        sum += textureLod(uPatternMask, uv + along * t, lod).r;
    }
    return sum / taps;
}
#endif

#if SURFACE == 3
// The checker mask (four squares a unit each way) worked out instead of looked up: it covers
// whole grounds, and a software renderer spends far longer on a filtered, mipmapped read than on
// a few sums. Each axis's square wave is averaged over the pixel's reach along that axis (the
// mask's texel at the least, so close up an edge is the same one-texel ramp the filtered mask
// gives), and the two combine as the checker does: one or the other odd, not both.
float oddCellsUpTo(float x) {  // the length of [0, x] in odd cells
    float pairs = x * 0.5;  // a pair: an even cell, then an odd one
    return floor(pairs) + max(2.0 * fract(pairs) - 1.0, 0.0);
}
float patternAt(vec2 uv) {
    vec2 p = uv * 4.0;
    vec2 reach = max(max(abs(dFdx(p)), abs(dFdy(p))), vec2(1.0 / 16.0));
    vec2 lo = p - 0.5 * reach, hi = p + 0.5 * reach;
    float x = (oddCellsUpTo(hi.x) - oddCellsUpTo(lo.x)) / reach.x;
    float y = (oddCellsUpTo(hi.y) - oddCellsUpTo(lo.y)) / reach.y;
    return x + y - 2.0 * x * y;
}
#endif

void main() {
    float alpha = vLit.a;
#if SURFACE == 2
    // A puff: full in its middle, gone at the quad's inscribed circle, so no square shows.
    alpha *= 1.0 - smoothstep(0.3, 1.0, length(vUv - 0.5) * 2.0);
    if (alpha < 0.004) discard;
#endif
    // The way to the eye, for the highlight and the fog: one inverse square root serves both.
    float eye2 = max(dot(vToEye, vToEye), 1e-12);
    float inverseEye = inversesqrt(eye2);
    float s = max(dot(vMirror, vToEye * inverseEye), 0.0);
    s *= s; s *= s; s *= s; s *= s;  // a 16th power, without pow()
    float specular = s * 0.15;
#if SHADOWS != 0
    float shade = shadowAt();
    vec3 light = vLit.rgb + vSun * shade;
    specular *= shade;
#else
    vec3 light = vLit.rgb;
#endif
#if SURFACE == 1 || SURFACE == 3
    light *= mix(vColor, uPatternColor, patternAt(vUv + uUvOffset));
#endif
    vec3 colour = light + specular;
    if (uFog == 1) {
        float d = eye2 * inverseEye;
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        colour = mix(colour, uFogColor, f);
    }
    fragColor = vec4(sqrt(colour), alpha);
}
)";

// Position and model matrix use the same locations as in kMeshVertex, so one vertex layout can
// serve both passes. The transform must also stay equal to the one behind vLight there, or the
// depths stored in the map would not match the depths looked up in it.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the depth is written without any help from the shader, and there is no colour
// to output.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The view's direction through each pixel comes from the corners: a point of the far plane in
// homogeneous world coordinates is linear across the screen, and so is its direction from the
// camera scaled by its w, so the fragment stage only normalises it (no matrix per pixel).
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInvViewProj * vec4(corner, 1.0, 1.0);
    vDir = (far.xyz - uCameraPos * far.w) * sign(far.w);
    gl_Position = vec4(corner, 1.0, 1.0);  // at the far plane: only pixels nothing covers are shaded
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uZenith, sqrt(up));
    // A soft glow around the sun and a small bright disc.
    float s = max(dot(dir, -uSunDir), 0.0);
    float s2 = s * s, s8 = s2 * s2 * s2 * s2, s64 = s8 * s8 * s8 * s8 * s8 * s8 * s8 * s8;
    colour += uSunColor * (s8 * 0.12 + s64 * s64 * 0.8);
    fragColor = vec4(sqrt(colour), 1.0);
}
)";

// The same three-vertex triangle as the sky's. Its corners map to texture coordinates 0 and 2, so
// the visible part runs from 0 to 1 and each screen pixel reads its own place in the picture.
const char* const kSmoothVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Brightness steps between a pixel and its four neighbours mark an edge; flat areas are left as
// they are. On an edge the pixel is moved towards its neighbour across the edge, by how much it
// stands out from its neighbours, which turns a stair of hard steps into a ramp.
//
// The picture is smoothed at its own size, so each pixel sits on a texel's centre: the five reads
// of the pixel and its neighbours are plain texel fetches (a software renderer spends several
// times as long on a filtered look-up, which at texel centres only gives the texel back), clamped
// to the picture's edge as the sampler would, and the move towards a neighbour is the blend of
// two of those five, which is what a filtered read part of the way there would give. A software
// renderer also runs both sides of a branch, so a flat area is not a branch but a blend of
// nothing.
const char* const kSmoothFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 last = textureSize(uPicture, 0) - 1;
    ivec2 at = clamp(ivec2(vUv / uTexel), ivec2(0), last);
    vec3 cm = texelFetch(uPicture, at, 0).rgb;
    vec3 cn = texelFetch(uPicture, min(at + ivec2(0, 1), last), 0).rgb;
    vec3 cs = texelFetch(uPicture, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 ce = texelFetch(uPicture, min(at + ivec2(1, 0), last), 0).rgb;
    vec3 cw = texelFetch(uPicture, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lm = luma(cm), ln = luma(cn), ls = luma(cs), le = luma(ce), lw = luma(cw);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    float range = hi - lo;
    // How far the pixel stands out from the average of its neighbours decides the blend.
    float standOut = clamp(abs(0.25 * (ln + ls + le + lw) - lm) / max(range, 1e-6), 0.0, 1.0);
    float blend = smoothstep(0.0, 1.0, standOut);
    blend = range < max(0.05, hi * 0.15) ? 0.0 : blend * blend * 0.75;
    // The edge runs across the larger step: across north and south, or across east and west.
    bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec3 across = horizontal ? (abs(ln - lm) >= abs(ls - lm) ? cn : cs) : (abs(le - lm) >= abs(lw - lm) ? ce : cw);
    fragColor = vec4(mix(cm, across, blend), 1.0);
}
)";

// The finished picture scaled up to the window: one filtered look-up per pixel.
const char* const kScaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

namespace {

// Needs a current GL context, as link() does. The shader's name is returned even when compiling
// failed, so the log is where a broken source shows up.
unsigned compile(GLenum type, const char* source) {
    unsigned s = glCreateShader(type);
    // With null for the lengths, GL reads the source up to its terminating zero.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    // GL does not report a bad source by itself; the status has to be asked for.
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048];
        // GL cuts the message to the buffer's size and ends it with a zero, so a long driver
        // report is shortened, never overrun.
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("Render", std::string("shader did not compile: ") + info);
    }
    return s;
}

}  // namespace

unsigned link(const char* vs, const char* fs) { return linkVariant(vs, fs, ""); }

unsigned linkVariant(const char* vs, const char* fs, const char* defines) {
    // The defines go right after each stage's first line, its #version.
    auto withDefines = [defines](const char* stage) {
        const std::string source(stage);
        const std::size_t afterVersion = source.find('\n') + 1;
        return source.substr(0, afterVersion) + defines + source.substr(afterVersion);
    };
    const std::string vertex = withDefines(vs), fragment = withDefines(fs);
    unsigned p = glCreateProgram();
    unsigned v = compile(GL_VERTEX_SHADER, vertex.c_str()), f = compile(GL_FRAGMENT_SHADER, fragment.c_str());
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048];
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error("Render", std::string("shader program did not link: ") + info);
    }
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

}  // namespace engine::shaders
