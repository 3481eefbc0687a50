#pragma once
// Paints the widget trees with Dear ImGui's draw lists and fonts: rectangles, pictures with their
// fill amounts, sketches (lines, shapes, dots) and texts, back to front in exactly the order the UI system hit-tests them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ImFont;
struct ImVec2;

namespace engine {

class World;
namespace ui {
class Image;
class Sketch;
struct UiNode;
}  // namespace ui

class UiPainter {
public:
    // Turns a picture path ("Avatars-assets/3") into a file; empty when there is none.
    using PictureResolver = std::function<std::filesystem::path(const std::string&)>;

    explicit UiPainter(PictureResolver resolver);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Loads the fonts into ImGui's atlas; call before the renderer back end builds its textures.
    void loadFonts();
    // Adds the world's widgets to this frame's background draw list.
    void paint(World& world);
    // The textures of the pictures loaded so far that have no see-through texel, sorted.
    const std::vector<std::uintptr_t>& opaquePictures() const { return opaquePictures_; }

private:
    void paintSketch(const ui::Sketch& sketch, const ImVec2& a, const ImVec2& b, float alpha);
    struct Picture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    // The image's picture, through the handle the image keeps (see Image::drawn).
    const Picture& pictureOf(const ui::Image& image);
    const Picture& load(const std::string& picture);

    PictureResolver resolver_;
    std::map<std::string, Picture> pictures_;  // id 0: could not be loaded, never tried again
    std::uint64_t serial_ = 0;                 // tells this painter's handles from another's
    std::vector<ui::UiNode> nodes_;            // this frame's widgets, the room kept for the next
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
    std::vector<ImVec2> points_;  // a sketch's points on screen, kept between frames (ImVec2 is complete in the .cpp)
    std::vector<std::uintptr_t> opaquePictures_;
};

}  // namespace engine
