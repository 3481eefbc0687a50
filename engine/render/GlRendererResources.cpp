// The renderer's GPU targets and textures: the sun's shadow map, the offscreen target the world
// is drawn into at a scaled resolution, multisampled or to be smoothed, and the surface pattern masks with the
// filtering the quality level asks for.

#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// The bound 2D texture's filtering, clamped at its edges (the shadow map and the picture are both
// read near their borders).
void setSampling(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// A texel's place in a row-by-row image, reckoned in size_t so no product can wrap an int.
std::size_t TexelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

}  // namespace

void GlRenderer::ensureShadowMap(int size, bool soft) {
    if (size == shadowSize_ && soft == shadowSoft_) return;
    dropKeptShadow();  // a new map, or the old one read otherwise: drawn again before it is read
    shadowSoft_ = soft;
    const GLint filter = soft ? GL_LINEAR : GL_NEAREST;  // linear: each look-up blends four depth tests
    if (size == shadowSize_) {
        if (shadowTex_) {
            glBindTexture(GL_TEXTURE_2D, shadowTex_);
            setSampling(filter);
        }
        return;
    }
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    shadowFbo_ = shadowTex_ = 0;
    shadowSize_ = size;
    if (size <= 0) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    setSampling(filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::releaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.resolveFbo) glDeleteFramebuffers(1, &target_.resolveFbo);
    if (target_.samples > 0 && target_.color) glDeleteRenderbuffers(1, &target_.color);
    if (target_.samples == 0 && target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    if (target_.resolveColor) glDeleteTextures(1, &target_.resolveColor);
    target_ = {};
}

void GlRenderer::ensureTarget(int width, int height, int samples) {
    if (target_.fbo && target_.width == width && target_.height == height && target_.samples == samples) return;
    releaseTarget();
    target_.samples = samples;  // from here on, so that a failed target is released as what it is
    auto buffer = [&](unsigned& rb, GLenum format) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    // The single-sample picture is a texture, so the smoothing pass can read it; linear filtering
    // also scales it up to the window there.
    auto picture = [&](unsigned& tex) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        setSampling(GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    };
    glGenFramebuffers(1, &target_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    if (samples > 0) {
        buffer(target_.color, GL_RGBA8);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
    } else {
        picture(target_.color);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    }
    buffer(target_.depth, GL_DEPTH_COMPONENT24);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0) {
        // Multisampled pixels are resolved at their own size before being scaled to the window.
        glGenFramebuffers(1, &target_.resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.resolveFbo);
        picture(target_.resolveColor);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.resolveColor, 0);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        log::warn("Render", "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " target with " +
                                std::to_string(samples) + " samples; drawing straight to the window");
        releaseTarget();
        return;
    }
    target_.width = width;
    target_.height = height;
}

void GlRenderer::makePatterns() {
    // Masks of the surface patterns over one unit of UV (1 where the pattern colour shows),
    // mipmapped so that far-off stripes and road lines blend instead of shimmering.
    struct PatternMask {
        int w, h;
        bool (*at)(float u, float v);
    };
    const PatternMask masks[3] = {
        {8, 64, [](float, float v) { return std::fmod(v * 2.0f, 1.0f) >= 0.5f; }},
        {64, 64, [](float u, float v) { return (static_cast<int>(u * 4.0f) + static_cast<int>(v * 4.0f)) % 2 == 1; }},
        // Asphalt with a dashed centre line and solid edge lines.
        {256, 64, [](float u, float v) { return (std::abs(u - 0.5f) < 0.012f && v < 0.5f) || u < 0.03f || u > 0.97f; }},
    };
    glGenTextures(3, patterns_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        const PatternMask& s = masks[i];
        std::vector<unsigned char> texels(static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h));
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                texels[TexelIndex(x, y, s.w)] = s.at((static_cast<float>(x) + 0.5f) / static_cast<float>(s.w),
                                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(s.h))
                                                    ? 255
                                                    : 0;
        glBindTexture(GL_TEXTURE_2D, patterns_[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // The mip chain is averaged here: the driver's own mipmap generation compiles a shader
        // first, which on a software renderer costs a good part of the start-up.
        int w = s.w, h = s.h;
        for (int level = 0;; ++level) {
            glTexImage2D(GL_TEXTURE_2D, level, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
            if (w == 1 && h == 1) break;
            const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
            std::vector<unsigned char> next(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh));
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x) {
                    const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                    const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                    const int sum = texels[TexelIndex(x0, y0, w)] + texels[TexelIndex(x1, y0, w)] +
                                    texels[TexelIndex(x0, y1, w)] + texels[TexelIndex(x1, y1, w)];
                    next[TexelIndex(x, y, nw)] = static_cast<unsigned char>((sum + 2) / 4);
                }
            texels = std::move(next);
            w = nw;
            h = nh;
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlRenderer::applyFiltering(int anisotropy) {
    // One tap from the nearest mip level at the cheap end; blended levels and up to four taps along
    // a surface seen at a grazing angle (the road ahead) above it, taken by the shader itself
    // (`patternAt`): the driver's anisotropic sampling is never asked for.
    const int wanted = std::max(1, anisotropy);
    if (wanted == filtering_) return;
    filtering_ = wanted;
    anisotropyUsed_ = wanted >= 8 ? 4 : wanted >= 2 ? 2 : 1;
    for (unsigned t : patterns_) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        anisotropy > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
