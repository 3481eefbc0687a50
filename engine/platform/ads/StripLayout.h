#pragma once
// Where the sandboxes' banner strips and rectangles sit on the screen, in window pixels: the one
// place that turns a strip's size in points and its anchor into a rectangle, used by the window's
// overlay to draw them and by the frame loop to keep the widgets clear of the strips along the
// top and bottom edges.

#include "engine/core/World.h"
#include "engine/platform/ads/AdSandboxTypes.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine::ads {

class AdSandbox;

struct PlacedStrip {
    BannerOnScreen strip;
    glm::vec2 at{0.0f};  // top left
    glm::vec2 size{0.0f};
};

// Window pixels per density-independent point: the device's own scale where a kit tells it (the
// adaptive banner was asked for at the window's width in those points, so it then spans the
// window exactly); otherwise a phone held sideways, about 400 points tall.
float pointScale(glm::vec2 window, const std::vector<AdSandbox*>& kits);

// Every strip on screen now, kit by kit.
std::vector<PlacedStrip> placeStrips(const std::vector<AdSandbox*>& kits, glm::vec2 window);

// The height taken by banner strips along the top and along the bottom edge (rectangles float
// where the screens put them and are not counted).
struct EdgeBands {
    float top = 0.0f, bottom = 0.0f;
};
EdgeBands bannerBands(const std::vector<AdSandbox*>& kits, glm::vec2 window);

// Sets the world's reserved bands (Input::setReservedBands) from the kits' banners this frame.
void reserveBannerBands(World& world, const std::vector<AdSandbox*>& kits);

// Keeps the reserved bands in step with the banners every frame: a system whose late step runs
// after the kits' own (add it to the world after them), so the widgets drawn this frame already
// keep clear of a strip that came up in it.
class BannerBands : public System {
public:
    explicit BannerBands(std::vector<AdSandbox*> kits) : kits_(std::move(kits)) {}
    void late(World& world) override { reserveBannerBands(world, kits_); }

private:
    std::vector<AdSandbox*> kits_;
};

}  // namespace engine::ads
