#pragma once
// Paints the widget trees with Dear ImGui's draw lists and fonts: rectangles, pictures with their
// fill amounts, and texts, back to front in exactly the order the UI system hit-tests them.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace engine {

class World;
namespace ui {
class Image;
class Text;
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

private:
    unsigned texture(const std::string& picture, int* width, int* height);
    void paintImage(ImDrawList& dl, const ui::UiNode& node, const ui::Image& image);
    static void paintRadialFill(ImDrawList& dl, ImVec2 a, ImVec2 b, float fill, unsigned tex, unsigned col);
    void paintText(ImDrawList& dl, const ui::UiNode& node, const ui::Text& text, float scale);
    static void paintFocusRing(World& world);

    PictureResolver resolver_;
    struct Picture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    std::map<std::string, Picture> pictures_;  // id 0: could not be loaded, never tried again
    ImFont* small_ = nullptr;
    ImFont* large_ = nullptr;
};

}  // namespace engine
