#pragma once
// The renderer's GLSL programs and the one place that compiles them.

namespace engine::shaders {

// Lit, fogged, shadowed meshes drawn as instances (a model matrix and a colour per instance); both
// stages come in variants chosen by SHADOWS and SURFACE (see their source).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

// The sky behind everything: one triangle over the screen at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Edge smoothing over the finished picture: one triangle over the screen that looks at each
// pixel's neighbours and, where their brightness steps, blends along the edge.
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;
// The finished picture scaled up to the window (drawn with kSmoothVertex's triangle).
extern const char* const kScaleFragment;

// Compiles and links a program; a failure is logged with the driver's message.
unsigned link(const char* vertex, const char* fragment);
// The same with `defines` ("#define NAME VALUE" lines) placed after each stage's #version.
unsigned linkVariant(const char* vertex, const char* fragment, const char* defines);

}  // namespace engine::shaders
