/*
 * Draws Dear ImGui's draw data with OpenGL, reordering triangles where no overlap forbids it so
 * that fewer draw calls are needed. For draw, makePlan sorts triangles by how they are drawn,
 * joins neighbours into runs, chains the runs into batches and writes one index list for them.
 * begin then saves the GL state and uploads the vertices and that index list, one call goes out
 * per batch, and end puts the saved state back. drawEachCommand shares begin, end and the plan's
 * index list but keeps ImGui's own commands and order. The plan must be filled before begin, which
 * uploads its indices.
 */
#include "engine/render/UiRenderer.h"

#include "engine/render/RenderShaders.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Pixels to clip space as a scale and an offset (the orthographic projection of the display,
// y down), so the vertex stage does two multiply-adds instead of a matrix.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uScaleOffset;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uScaleOffset.xy + uScaleOffset.zw, 0.0, 1.0);
}
)";
const char* const kUiTexturedFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";
// A flat piece uses the atlas's white texel, which multiplies its colour by one: the colour alone
// is the same pixel without the texture look-up, and without the coordinates to interpolate.
const char* const kUiFlatVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 2) in vec4 aColor;
uniform vec4 uScaleOffset;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos * uScaleOffset.xy + uScaleOffset.zw, 0.0, 1.0);
}
)";
const char* const kUiFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// ANDed with the OR of three colours it tells whether any corner is visible, and with their AND
// whether all corners are solid.
constexpr ImU32 kAlphaMask = 0xFFu << IM_COL32_A_SHIFT;

// Exact comparison is enough, as ImGui copies the white texel's coordinates into untextured
// vertices unchanged.
bool flat(const ImDrawVert& v, const ImVec2& white) { return v.uv.x == white.x && v.uv.y == white.y; }

// These two kinds need the textured program and their own texture bound; the flat kinds ignore
// whatever is bound.
bool textured(UiRenderer::Kind k) { return k == UiRenderer::Kind::Textured || k == UiRenderer::Kind::TexturedOpaque; }
// The opaque kinds are left out because they overwrite the pixel, which lets the draw loop switch
// blending off for them.
bool blended(UiRenderer::Kind k) { return k == UiRenderer::Kind::Textured || k == UiRenderer::Kind::Flat; }

// Whether two pieces are drawn the same way, so they can share a draw call.
template <class A, class B>
bool sameWay(const A& a, const B& b) {
    // The clip is the integer scissor, so pieces whose clip rectangles differ by less than a pixel
    // can still match. The kind must match too, since program and blending are fixed for a whole
    // draw call.
    return a.kind == b.kind && (!textured(a.kind) || a.texture == b.texture) && std::equal(a.clip, a.clip + 4, b.clip);
}

// Whether two covered boxes may share a pixel (a pixel's margin to spare).
bool overlaps(const float* a, const float* b) {
    // Boxes are left, top, right, bottom. With the margin, a box ending at x = 10 overlaps one
    // starting at 10.5 but not one starting at 11. A false hit costs at most a draw call; a missed
    // one could put pieces in the wrong order.
    return a[0] < b[2] + 1.0f && b[0] < a[2] + 1.0f && a[1] < b[3] + 1.0f && b[1] < a[3] + 1.0f;
}

// The result is the union's bounds, which may include gaps that no piece covers; overlapsAny
// therefore looks at the single runs after a hit.
void grow(float* box, const float* by) {
    box[0] = std::min(box[0], by[0]);
    box[1] = std::min(box[1], by[1]);
    box[2] = std::max(box[2], by[2]);
    box[3] = std::max(box[3], by[3]);
}

// One command's place on the framebuffer: its scissor and its clip rectangle in pixels from the
// top left.
struct CommandClip {
    // x, y, width and height as glScissor takes them, so y counts up from the bottom edge, unlike
    // y0 and y1.
    int scissor[4] = {0, 0, 0, 0};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty = true;
};

// Moves the clip rectangle from ImGui's display units to framebuffer pixels and cuts it to the
// display. On an 800 by 600 display at the origin with scale 2, a clip from (10, 20) to (110, 70)
// becomes (20, 40) to (220, 140), and its scissor is 20, 1060, 200, 100, where 1060 is 1200 - 140.
CommandClip clipOf(const ImDrawData& data, const ImDrawCmd& cmd) {
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    const float fbWidth = data.DisplaySize.x * scale.x, fbHeight = data.DisplaySize.y * scale.y;
    CommandClip c;
    c.x0 = std::max(0.0f, (cmd.ClipRect.x - off.x) * scale.x);
    c.y0 = std::max(0.0f, (cmd.ClipRect.y - off.y) * scale.y);
    c.x1 = std::min(fbWidth, (cmd.ClipRect.z - off.x) * scale.x);
    c.y1 = std::min(fbHeight, (cmd.ClipRect.w - off.y) * scale.y);
    // A rectangle off the display ends up with crossed bounds and a negative size, which glScissor
    // rejects; callers test this flag before they use the scissor.
    c.empty = c.x1 <= c.x0 || c.y1 <= c.y0;
    c.scissor[0] = static_cast<int>(c.x0);
    c.scissor[1] = static_cast<int>(fbHeight - c.y1);
    c.scissor[2] = static_cast<int>(c.x1 - c.x0);
    c.scissor[3] = static_cast<int>(c.y1 - c.y0);
    return c;
}

// A triangle of a command: how it is drawn and what it covers inside the clip rectangle; false
// when it would change no pixel: wholly outside the clip rectangle (the scissor would drop every
// pixel) or wholly see-through.
struct Triangle {
    UiRenderer::Kind kind = UiRenderer::Kind::Textured;
    float box[4] = {0, 0, 0, 0};
};

bool triangleAt(const ImDrawData& data, const ImDrawList& list, unsigned at, bool atlas, bool opaqueTexture,
                const ImVec2& white, const CommandClip& clip, Triangle& out) {
    const ImDrawVert* v[3] = {&list.VtxBuffer[list.IdxBuffer[static_cast<int>(at)]],
                              &list.VtxBuffer[list.IdxBuffer[static_cast<int>(at + 1)]],
                              &list.VtxBuffer[list.IdxBuffer[static_cast<int>(at + 2)]]};
    // Wholly see-through (a touch area, a blocker), it leaves every pixel as it is.
    if (((v[0]->col | v[1]->col | v[2]->col) & kAlphaMask) == 0) return false;
    // Working in framebuffer pixels keeps the area limit and the overlap margin the same size on
    // scaled displays.
    const ImVec2 off = data.DisplayPos, scale = data.FramebufferScale;
    ImVec2 p[3];
    for (int i = 0; i < 3; ++i) p[i] = ImVec2((v[i]->pos.x - off.x) * scale.x, (v[i]->pos.y - off.y) * scale.y);
    out.box[0] = std::max(clip.x0, std::min({p[0].x, p[1].x, p[2].x}));
    out.box[1] = std::max(clip.y0, std::min({p[0].y, p[1].y, p[2].y}));
    out.box[2] = std::min(clip.x1, std::max({p[0].x, p[1].x, p[2].x}));
    out.box[3] = std::min(clip.y1, std::max({p[0].y, p[1].y, p[2].y}));
    // Only crossed bounds count as outside. A box of zero width or height, as when a triangle just
    // touches the clip edge, is kept.
    if (out.box[2] < out.box[0] || out.box[3] < out.box[1]) return false;
    // When all three corners have alpha 255, so has every point between them, and writing without
    // blending gives the same pixel. Alphas 255, 255 and 128 AND to 128, so that triangle stays
    // blended.
    const bool full = (v[0]->col & v[1]->col & v[2]->col & kAlphaMask) == kAlphaMask;
    // Half the cross product of two edges: corners (0, 0), (20, 0) and (0, 10) give 100 pixels.
    // The whole triangle counts here, not just the part inside the clip.
    const float area = std::abs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y)) * 0.5f;
    // An opaque kind cannot share a draw call with blended neighbours, so a small solid triangle
    // stays with the blended kind, which gives the same pixels.
    const bool big = full && area >= UiRenderer::kOpaqueArea;
    // The white texel's coordinates mean something only in the atlas; a picture's corners could
    // have the same coordinates by chance. All three corners must match, or the texture would vary
    // across the triangle.
    if (atlas && flat(*v[0], white) && flat(*v[1], white) && flat(*v[2], white))
        out.kind = big ? UiRenderer::Kind::FlatOpaque : UiRenderer::Kind::Flat;
    else
        out.kind = big && opaqueTexture ? UiRenderer::Kind::TexturedOpaque : UiRenderer::Kind::Textured;
    return true;
}

// The draw lists' triangles as runs, each a stretch of one list drawn the same way.
void collectRuns(const ImDrawData& data, const ImVec2& white, std::uintptr_t atlas,
                 const std::vector<std::uintptr_t>& opaqueTextures, UiRenderer::Plan& plan) {
    // Where each list's vertices begin in the shared vertex buffer: lists of 100 and 40 vertices
    // get bases 0 and 100. This must follow the order in which uploadVertices lays them out.
    plan.listVertexBase.resize(static_cast<std::size_t>(data.CmdListsCount));
    plan.vertices = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const unsigned listBase = plan.vertices;
        plan.listVertexBase[static_cast<std::size_t>(l)] = listBase;
        plan.vertices += static_cast<unsigned>(list.VtxBuffer.Size);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount < 3) continue;  // the widgets set no callbacks
            const CommandClip clip = clipOf(data, cmd);
            if (clip.empty) continue;
            const auto texture = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
            // The search needs the list sorted in ascending order; in an unsorted one an opaque
            // texture could be missed and drawn blended.
            const bool opaqueTexture = std::binary_search(opaqueTextures.begin(), opaqueTextures.end(), texture);
            // Indices left over after the last whole triangle are dropped: a count of 7 gives
            // triangles at 0 and 3.
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const unsigned at = cmd.IdxOffset + e;
                Triangle t;
                // A dropped triangle leaves a gap in the indices, so the next one kept starts a
                // new run.
                if (!triangleAt(data, list, at, texture == atlas, opaqueTexture, white, clip, t)) continue;
                UiRenderer::Run run;
                run.kind = t.kind;
                run.texture = texture;
                std::copy(clip.scissor, clip.scissor + 4, run.clip);
                std::copy(t.box, t.box + 4, run.box);
                run.list = l;
                run.firstIndex = at;
                run.indices = 3;
                // Kept per run because a batch may mix runs from several lists and commands, while
                // its draw call has no base vertex of its own.
                run.vertexBase = listBase + cmd.VtxOffset;
                if (!plan.runs.empty()) {
                    UiRenderer::Run& last = plan.runs.back();
                    // A run must stay one unbroken index range with one base: a run at 30 with 6
                    // indices takes the triangle at 36. Nothing here asks for the same command, so
                    // a run may go on across two commands that draw the same way.
                    if (last.list == l && last.firstIndex + last.indices == at && last.vertexBase == run.vertexBase &&
                        sameWay(last, run)) {
                        last.indices += 3;
                        grow(last.box, run.box);
                        continue;
                    }
                }
                plan.runs.push_back(run);
            }
        }
    }
}

// Whether any run of the batch may share a pixel with the box (the batch's own box first, as
// most batches lie apart).
bool overlapsAny(const UiRenderer::Plan& plan, const UiRenderer::Batch& batch, const float* box) {
    if (!overlaps(batch.box, box)) return false;
    // A batch's runs form a chain of indices into plan.runs, ended by a negative one.
    for (int r = batch.head; r >= 0; r = plan.runs[static_cast<std::size_t>(r)].next)
        if (overlaps(plan.runs[static_cast<std::size_t>(r)].box, box)) return true;
    return false;
}

// Each run joins the latest batch drawn the same way unless a batch after that one overlaps it:
// what it covers is then drawn in the same order relative to everything it touches.
void batchRuns(UiRenderer::Plan& plan) {
    // Runs come in paint order, and each looks back from the newest batch. With A and C drawn one
    // way and B another, C joins A across B if it does not touch B, giving two draw calls; if it
    // does, C opens a third batch.
    for (int r = 0; r < static_cast<int>(plan.runs.size()); ++r) {
        UiRenderer::Run& run = plan.runs[static_cast<std::size_t>(r)];
        bool joined = false;
        for (auto b = plan.batches.rbegin(); b != plan.batches.rend(); ++b) {
            // This is tested before the overlap, since a run may cover others in its own batch: it
            // is appended after them, and GL draws the triangles of a call in order.
            if (sameWay(*b, run)) {
                // Appending at the tail keeps the chain in paint order, which the index list then
                // follows.
                plan.runs[static_cast<std::size_t>(b->tail)].next = r;
                b->tail = r;
                grow(b->box, run.box);
                joined = true;
                break;
            }
            // Going further back would draw this run before something it should lie on top of.
            if (overlapsAny(plan, *b, run.box)) break;
        }
        if (joined) continue;
        UiRenderer::Batch batch;
        batch.kind = run.kind;
        batch.texture = run.texture;
        std::copy(run.clip, run.clip + 4, batch.clip);
        std::copy(run.box, run.box + 4, batch.box);
        batch.head = batch.tail = r;
        plan.batches.push_back(batch);
    }
}

}  // namespace

// Makes no GL calls and works from its arguments alone. The plan's vectors are cleared rather than
// replaced, so a plan reused each frame keeps its memory.
void UiRenderer::makePlan(const ImDrawData& data, float whiteU, float whiteV, std::uintptr_t atlas,
                          const std::vector<std::uintptr_t>& opaqueTextures, Plan& plan) {
    plan.runs.clear();
    plan.batches.clear();
    plan.indices.clear();
    collectRuns(data, ImVec2(whiteU, whiteV), atlas, opaqueTextures, plan);
    batchRuns(plan);
    // The batches' indices, one batch after another, pointing into all lists' vertices.
    for (Batch& batch : plan.batches) {
        // Counted in indices, not bytes; the draw call turns it into a byte offset.
        batch.firstIndex = static_cast<unsigned>(plan.indices.size());
        // Following the chain brings runs from different places together in one stretch. With a
        // vertex base of 100, a list's index 5 is written as 105.
        for (int r = batch.head; r >= 0; r = plan.runs[static_cast<std::size_t>(r)].next) {
            const Run& run = plan.runs[static_cast<std::size_t>(r)];
            const ImDrawList& list = *data.CmdLists[run.list];
            for (unsigned i = 0; i < run.indices; ++i)
                plan.indices.push_back(run.vertexBase + list.IdxBuffer[static_cast<int>(run.firstIndex + i)]);
        }
        batch.indices = static_cast<unsigned>(plan.indices.size()) - batch.firstIndex;
    }
}

// Needs a current GL context and an ImGui context whose fonts are already loaded, because the
// atlas becomes a texture here. The bindings it changes are read first and put back.
UiRenderer::UiRenderer() {
    flat_ = shaders::link(kUiFlatVertex, kUiFlatFragment);
    textured_ = shaders::link(kUiVertex, kUiTexturedFragment);
    flatScale_ = glGetUniformLocation(flat_, "uScaleOffset");
    texturedScale_ = glGetUniformLocation(textured_, "uScaleOffset");
    // glUniform1i writes to the program in use, so the textured one is made current for a moment.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(textured_);
    // Unit 0 is the one begin activates. The value stays with the program, so it is set just once.
    glUniform1i(glGetUniformLocation(textured_, "uTexture"), 0);
    glUseProgram(static_cast<GLuint>(program));

    GLint vao = 0, texture = 0, arrayBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers the index buffer and the attribute layout from here on, so
    // binding it later brings both back.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));

    // The font atlas, rasterised already (see Window::open), as the texture its glyphs and the
    // white texel are drawn from.
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows are read as tightly packed; a row length left by another upload would skew the atlas.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // Commands that draw text or flat shapes carry this id, and collectRuns compares against it to
    // recognise the atlas.
    fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
    // Commands may start past a list's first vertex: the plan adds their offset to the indices.
    ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// Needs the GL and ImGui contexts still alive. The atlas's id is cleared first so that it does not
// name a deleted texture.
UiRenderer::~UiRenderer() {
    ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(flat_);
    glDeleteProgram(textured_);
}

// Filled by begin and handed to end; it lives on the stack of one draw, so nothing carries over
// between frames.
struct UiRenderer::SavedState {
    GLint program = 0, vao = 0, arrayBuffer = 0, activeTexture = 0, texture = 0, viewport[4] = {0, 0, 0, 0};
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, scissor = GL_FALSE;
};

void UiRenderer::begin(const ImDrawData& data, SavedState& saved) {
    glGetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &saved.vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &saved.arrayBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeTexture);
    // Unit 0 is selected before the texture binding is read, because the draws bind there and that
    // is the binding to put back.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.texture);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    saved.blend = glIsEnabled(GL_BLEND);
    saved.cull = glIsEnabled(GL_CULL_FACE);
    saved.depth = glIsEnabled(GL_DEPTH_TEST);
    saved.scissor = glIsEnabled(GL_SCISSOR_TEST);

    glViewport(0, 0, static_cast<GLsizei>(data.DisplaySize.x * data.FramebufferScale.x),
               static_cast<GLsizei>(data.DisplaySize.y * data.FramebufferScale.y));
    // Every vertex has depth 0 and triangles may wind either way, so drawing order alone must
    // decide what shows.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that a solid target stays solid: alpha 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // This also binds the renderer's index buffer, so it must come before the index upload below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    uploadVertices(data);
    // The plan's indices, in fresh storage as the vertices.
    const std::size_t indexBytes = plan_.indices.size() * sizeof(std::uint32_t);
    // The size never shrinks, starts at 32 KiB and leaves half as much again to spare: 40000 bytes
    // of indices ask for 60000.
    iboBytes_ = std::max(iboBytes_, std::max<std::size_t>(32 * 1024, indexBytes + indexBytes / 2));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), plan_.indices.data());

    const float left = data.DisplayPos.x, right = left + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = top + data.DisplaySize.y;
    // For an 800 by 600 display at the origin this is 0.0025, -0.0033, -1 and 1, so (0, 0) lands
    // at the top left (-1, 1) and (800, 600) at (1, -1). An empty display would divide by zero;
    // both callers return before that.
    const float scaleOffset[4] = {2.0f / (right - left), 2.0f / (top - bottom), (right + left) / (left - right),
                                  (top + bottom) / (bottom - top)};
    glUseProgram(flat_);
    glUniform4fv(flatScale_, 1, scaleOffset);
    // The textured program is left in use, and both drawing methods count on it.
    glUseProgram(textured_);
    glUniform4fv(texturedScale_, 1, scaleOffset);
}

void UiRenderer::end(const SavedState& saved) {
    glUseProgram(static_cast<GLuint>(saved.program));
    // Unit 0 is still active here; the binding must go back before the active unit changes.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved.texture));
    glActiveTexture(static_cast<GLenum>(saved.activeTexture));
    glBindVertexArray(static_cast<GLuint>(saved.vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(saved.arrayBuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    auto restore = [](GLenum cap, GLboolean on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    };
    restore(GL_BLEND, saved.blend);
    restore(GL_CULL_FACE, saved.cull);
    restore(GL_DEPTH_TEST, saved.depth);
    restore(GL_SCISSOR_TEST, saved.scissor);
}

// Packs the lists end to end in their own order, which the vertex bases in collectRuns and
// drawEachCommand assume. Needs the renderer's vertex buffer bound.
void UiRenderer::uploadVertices(const ImDrawData& data) {
    const auto vertexBytes = static_cast<std::size_t>(data.TotalVtxCount) * sizeof(ImDrawVert);
    // Fresh storage each frame (the driver may still read last frame's), grown in steps so a
    // longer frame does not ask for a new size every time.
    vboBytes_ = std::max(vboBytes_, std::max<std::size_t>(64 * 1024, vertexBytes + vertexBytes / 2));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    std::size_t at = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const auto bytes = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                        list.VtxBuffer.Data);
        at += bytes;
    }
}

void UiRenderer::draw(const ImDrawData& data, const std::vector<std::uintptr_t>& opaqueTextures) {
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    makePlan(data, white.x, white.y, fontTexture_, opaqueTextures, plan_);
    // Leaves before any GL state is touched when there is nothing to show.
    if (plan_.batches.empty() || data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0) return;
    SavedState saved;
    begin(data, saved);
    // These four remember what is set, so a batch changes only what differs from the one before.
    // Blending starts at -1 and the clip at null, which makes the first batch set both.
    unsigned used = textured_;
    std::uintptr_t bound = 0;
    int blending = -1;
    const int* clip = nullptr;
    for (const Batch& batch : plan_.batches) {
        const unsigned want = textured(batch.kind) ? textured_ : flat_;
        if (want != used) glUseProgram(used = want);
        // Flat batches leave the binding alone, so a texture need not be bound again after them.
        if (textured(batch.kind) && batch.texture != bound)
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound = batch.texture));
        if (const int b = blended(batch.kind) ? 1 : 0; b != blending) {
            if ((blending = b))
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        if (!clip || !std::equal(batch.clip, batch.clip + 4, clip)) {
            // Points into the plan's batches, which do not change during the loop.
            clip = batch.clip;
            glScissor(clip[0], clip[1], clip[2], clip[3]);
        }
        // The offset is in bytes into the bound index buffer: first index 300 becomes 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    end(saved);
}

// Draws one call per command in ImGui's order, everything blended and textured, with no sorting
// into kinds. It overwrites the plan's contents to reuse its index list.
void UiRenderer::drawEachCommand(const ImDrawData& data) {
    if (data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0) return;
    // Every list's indices as they are, one list after another.
    plan_.runs.clear();
    plan_.batches.clear();
    plan_.indices.clear();
    unsigned vertices = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        // Shifts each index past the vertices of the lists before it. The command's own vertex
        // offset is not included; the draw call adds it as the base vertex.
        for (const ImDrawIdx i : list.IdxBuffer) plan_.indices.push_back(vertices + i);
        vertices += static_cast<unsigned>(list.VtxBuffer.Size);
    }
    SavedState saved;
    begin(data, saved);
    glEnable(GL_BLEND);
    std::size_t listStart = 0;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const CommandClip clip = clipOf(data, cmd);
            if (cmd.UserCallback || clip.empty) continue;
            glScissor(clip.scissor[0], clip.scissor[1], clip.scissor[2], clip.scissor[3]);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.TextureId)));
            // With 600 indices in the lists before, a command at offset 30 starts at index 630,
            // byte 2520.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), GL_UNSIGNED_INT,
                                     reinterpret_cast<void*>((listStart + cmd.IdxOffset) * sizeof(std::uint32_t)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
        // Advances by the whole list, including skipped commands, because all its indices were
        // uploaded.
        listStart += static_cast<std::size_t>(list.IdxBuffer.Size);
    }
    end(saved);
}

}  // namespace engine
