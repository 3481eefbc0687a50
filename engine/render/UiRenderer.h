#pragma once
// Draws the frame's Dear ImGui draw data (the widget trees, the adverts and pop-ups painted over
// the world) into the window, in as few draw calls as give the same pixels. On a software
// rasteriser every draw call costs the main thread its set-up and every covered pixel costs the
// rasteriser's threads, so:
// - a flat piece (a panel, a bar, a button's plate: drawn with the atlas's white texel) is drawn
//   by a program without the texture look-up, which multiplies its colour by one anyway;
// - a large piece that wholly covers what is under it (full colour, flat or an opaque picture) is
//   written without blending, which gives the same pixel;
// - a piece drawn the same way as an earlier batch joins that batch when nothing drawn between
//   them overlaps it, so the HUD's panels go in one call and its texts in another;
// - a piece wholly clipped away or wholly see-through (a touch area, a blocker) is not drawn.
// Overlapping pieces keep their order and each keeps its clip rectangle, so the picture is the one
// the draw lists describe.

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace engine {

class UiRenderer {
public:
    // How a batch is drawn; each has its own program or blending.
    enum class Kind : std::uint8_t { Textured, Flat, FlatOpaque, TexturedOpaque };

    // One draw call of the plan.
    struct Batch {
        Kind kind = Kind::Textured;
        std::uintptr_t texture = 0;               // for the textured kinds
        int clip[4] = {0, 0, 0, 0};               // scissor: x, y, width, height from the bottom left
        float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // what its triangles cover: x0, y0, x1, y1
        unsigned firstIndex = 0;                  // in the plan's index list
        unsigned indices = 0;
        int head = -1, tail = -1;  // its runs, in drawing order
    };
    // A stretch of one draw list's triangles drawn the same way, in the list's own order.
    struct Run {
        Kind kind = Kind::Textured;
        std::uintptr_t texture = 0;
        int clip[4] = {0, 0, 0, 0};
        float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        int list = 0;
        unsigned firstIndex = 0;  // in the list's index buffer
        unsigned indices = 0;
        unsigned vertexBase = 0;  // where the list's vertices (and the command's offset) start
        int next = -1;            // the next run of its batch
    };
    // The frame's draw calls: indices into all lists' vertices, placed one list after another.
    struct Plan {
        std::vector<Run> runs;
        std::vector<Batch> batches;
        std::vector<std::uint32_t> indices;
        std::vector<unsigned> listVertexBase;
        unsigned vertices = 0;
    };
    // Pieces smaller than this many pixels are blended even when opaque: a draw call of its own
    // would cost more than the blending it saves.
    static constexpr float kOpaqueArea = 2048.0f;

    // Makes the programs, the buffers and the font atlas's texture; needs the window's GL context
    // current and the ImGui context's font atlas built.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the data into the bound framebuffer. `opaqueTextures` (sorted) are the textures with
    // no see-through texel. What GL state it changes it puts back as it found it, but for the
    // blend function, which whoever blends sets.
    void draw(const ImDrawData& data, const std::vector<std::uintptr_t>& opaqueTextures);
    // For tests: draws as the draw lists say, command by command, each with the texture look-up
    // and blending, as a reference to compare the planned drawing with.
    void drawEachCommand(const ImDrawData& data);

    // The plan of the last draw, for the tests and the benchmarks.
    const Plan& plan() const { return plan_; }

    // Plans the data's drawing as draw() does, without drawing: (whiteU, whiteV) is the font
    // atlas's white texel, `atlas` its texture.
    static void makePlan(const ImDrawData& data, float whiteU, float whiteV, std::uintptr_t atlas,
                         const std::vector<std::uintptr_t>& opaqueTextures, Plan& plan);

private:
    struct SavedState;
    void begin(const ImDrawData& data, SavedState& saved);
    void end(const SavedState& saved);
    void uploadVertices(const ImDrawData& data);
    unsigned flat_ = 0, textured_ = 0;         // programs
    int flatScale_ = -1, texturedScale_ = -1;  // their uniforms: pixels to clip space
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, fontTexture_ = 0;
    std::size_t vboBytes_ = 0, iboBytes_ = 0;
    Plan plan_;
};

}  // namespace engine
