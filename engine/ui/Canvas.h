#pragma once
// The root of a widget tree. Layout happens on a 1920 x 1080 landscape reference canvas that is
// scaled uniformly to fit the window; the short side of a window that is not 16:9 gains canvas
// room instead of cutting content off, so edge-anchored widgets stay on the edges and centred
// content keeps its size relative to the reference.
//
// Canvases draw in ascending sortOrder (ties: creation order); within a canvas, children draw
// after their parent and later siblings draw on top. A canvas below another canvas is a plain
// part of the outer tree.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>

namespace engine::ui {

class Canvas : public Component {
public:
    static constexpr glm::vec2 kReferenceSize{1920.0f, 1080.0f};

    int sortOrder = 0;

    // Window pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units: the reference size widened on one side to the window's shape.
    glm::vec2 size() const;

    static float scaleFactorFor(glm::vec2 windowSize);

    Canvas();

    void onCreate() override;  // makes sure the world's pointer input reaches the widget trees
    // The world keeps its switched-on canvases (CanvasList), so nothing walks every object to
    // find the widget trees.
    void onEnable() override;
    void onDisable() override;

private:
    friend class CanvasList;
    std::size_t listIndex_ = static_cast<std::size_t>(-1);
    std::uint64_t madeAt_ = 0;  // order of construction, for ties of sort order
};

}  // namespace engine::ui
