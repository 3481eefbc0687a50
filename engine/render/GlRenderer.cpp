#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

namespace engine {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vUv = aUv;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Colours are authored in sRGB; lighting happens in linear light and the result goes back to
// sRGB here, because software GL (Xvfb) offers no sRGB framebuffer.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform vec4 uPatternColor;
uniform int uPattern;
uniform vec2 uUvOffset;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform int uFog;
uniform vec3 uCameraPos;
uniform int uUnlit;
uniform int uShadows;
uniform int uSoft;
uniform sampler2D uShadowMap;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(c, vec3(2.2)); }

float shadowAt(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.0025 * (1.0 - dot(n, -uSunDir)), 0.0008);
    if (uSoft == 0) return texture(uShadowMap, p.xy).r + bias < p.z ? 0.35 : 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(uShadowMap, p.xy + vec2(x, y) * texel).r + bias < p.z ? 0.35 : 1.0;
    return lit / 9.0;
}

void main() {
    vec2 uv = vUv + uUvOffset;
    vec3 base = uColor.rgb;
    if (uPattern == 1) {
        base = fract(uv.y * 2.0) < 0.5 ? uColor.rgb : uPatternColor.rgb;
    } else if (uPattern == 2) {
        base = mod(floor(uv.x * 4.0) + floor(uv.y * 4.0), 2.0) < 1.0 ? uColor.rgb : uPatternColor.rgb;
    } else if (uPattern == 3) {
        // Asphalt with a dashed centre line and solid edge lines.
        float centre = abs(uv.x - 0.5);
        bool dash = centre < 0.012 && fract(uv.y) < 0.5;
        bool edge = uv.x < 0.03 || uv.x > 0.97;
        base = (dash || edge) ? uPatternColor.rgb : uColor.rgb;
    }
    vec3 albedo = toLinear(base);
    vec3 colour;
    if (uUnlit == 1) {
        colour = albedo;
    } else {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uSunDir), 0.0);
        vec3 viewDir = normalize(uCameraPos - vWorld);
        float specular = pow(max(dot(reflect(uSunDir, n), viewDir), 0.0), 24.0) * 0.15;
        float shade = shadowAt(n);
        colour = albedo * (toLinear(uAmbient) + toLinear(uSunColor) * diffuse * shade) + specular * shade;
    }
    if (uFog == 1) {
        float d = length(uCameraPos - vWorld);
        float f = clamp((d - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 1.0);
        colour = mix(colour, toLinear(uFogColor), f);
    }
    fragColor = vec4(pow(colour, vec3(1.0 / 2.2)), uColor.a);
}
)";

const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

unsigned compile(GLenum type, const char* source) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048];
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("Render", std::string("shader did not compile: ") + info);
    }
    return s;
}

unsigned link(const char* vs, const char* fs) {
    unsigned p = glCreateProgram();
    unsigned v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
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

int loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

template <class M>
void release(M& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
}

}  // namespace

GlRenderer::GlRenderer() {
    program_ = link(kVertex, kFragment);
    shadowProgram_ = link(kShadowVertex, kShadowFragment);
}

GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) release(m);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    glDeleteProgram(program_);
    glDeleteProgram(shadowProgram_);
}

GlRenderer::GpuMesh& GlRenderer::upload(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    if (it != meshes_.end()) {  // a freed mesh whose address came back: replace it
        release(it->second);
        meshes_.erase(it);
    }
    GpuMesh g;
    g.source = mesh;
    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * 8);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const auto& p = mesh->positions[i];
        const auto& n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        const auto& t = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh->indices.size());
    return meshes_[mesh.get()] = g;
}

void GlRenderer::ensureShadowMap(int size) {
    if (size == shadowSize_) return;
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowSize_ = size;
    if (size <= 0) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::releaseStale() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::drawWorld(World& world, int width, int height) {
    drawCalls_ = 0;
    if (++frames_ % 300 == 0) releaseStale();
    Camera* camera = Camera::current(world);
    glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f);
    glViewport(0, 0, width, height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) return;

    Environment env;
    if (auto* e = world.service<Environment>()) env = *e;
    const QualityPreset& q = qualitySettings(world).preset();

    std::vector<MeshRenderer*> drawables;
    for (MeshRenderer* r : world.findComponents<MeshRenderer>())
        if (r->isActiveAndEnabled() && r->mesh && !r->mesh->indices.empty()) drawables.push_back(r);

    float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    float farPlane = std::min(camera->farPlane, q.drawDistance);
    glm::mat4 proj = glm::perspective(glm::radians(camera->fieldOfView), aspect, camera->nearPlane, farPlane);
    glm::mat4 viewProj = proj * camera->view();
    glm::vec3 camPos = camera->object().worldPosition();

    // The sun's view: an orthographic box that follows the camera, covering what is near it.
    glm::vec3 focus = camPos + camera->object().forward() * 25.0f;
    glm::vec3 sun = glm::normalize(env.sunDirection);
    glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(focus - sun * 80.0f, focus, up);
    glm::mat4 lightProj = glm::ortho(-60.0f, 60.0f, -60.0f, 60.0f, 1.0f, 200.0f);
    glm::mat4 lightViewProj = lightProj * lightView;

    ensureShadowMap(q.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (shadowSize_ > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram_);
        glUniformMatrix4fv(loc(shadowProgram_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glDisable(GL_CULL_FACE);
        for (MeshRenderer* r : drawables) {
            if (!r->castsShadow) continue;
            GpuMesh& g = upload(r->mesh);
            glm::mat4 model = r->object().worldMatrix();
            glUniformMatrix4fv(loc(shadowProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }

    glUseProgram(program_);
    glUniformMatrix4fv(loc(program_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(loc(program_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(loc(program_, "uSunDir"), 1, glm::value_ptr(sun));
    glUniform3fv(loc(program_, "uSunColor"), 1, glm::value_ptr(env.sunColor));
    glUniform3fv(loc(program_, "uAmbient"), 1, glm::value_ptr(env.ambient));
    glUniform3fv(loc(program_, "uFogColor"), 1, glm::value_ptr(env.fogColor));
    glUniform1f(loc(program_, "uFogStart"), std::min(env.fogStart, farPlane * 0.6f));
    glUniform1f(loc(program_, "uFogEnd"), std::min(env.fogEnd, farPlane));
    glUniform1i(loc(program_, "uFog"), q.fog ? 1 : 0);
    glUniform3fv(loc(program_, "uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform1i(loc(program_, "uShadows"), shadowSize_ > 0 ? 1 : 0);
    glUniform1i(loc(program_, "uSoft"), q.softShadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(loc(program_, "uShadowMap"), 0);

    // Opaque first, then see-through ones without writing depth.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (MeshRenderer* r : drawables) {
            bool transparent = r->color.a < 0.999f;
            if (transparent != (pass == 1)) continue;
            GpuMesh& g = upload(r->mesh);
            glm::mat4 model = r->object().worldMatrix();
            glUniformMatrix4fv(loc(program_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glUniform4fv(loc(program_, "uColor"), 1, glm::value_ptr(r->color));
            glUniform4fv(loc(program_, "uPatternColor"), 1, glm::value_ptr(r->patternColor));
            glUniform1i(loc(program_, "uPattern"), static_cast<int>(r->pattern));
            glUniform2fv(loc(program_, "uUvOffset"), 1, glm::value_ptr(r->textureOffset));
            glUniform1i(loc(program_, "uUnlit"), r->unlit ? 1 : 0);
            glBindVertexArray(g.vao);
            glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine
