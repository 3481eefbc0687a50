#pragma once
// Shows the ad sandboxes' test adverts in the window, on top of everything: banner strips and
// rectangles where the game placed them, and the full-screen interstitial or rewarded video with
// its count-down and close button. While a full-screen advert is up it takes every tap, as a
// real one would.

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class World;
namespace ads {
class AdSandbox;
}

class AdOverlay {
public:
    explicit AdOverlay(std::vector<ads::AdSandbox*> kits) : kits_(std::move(kits)) {}

    // Adds the adverts to this frame's foreground draw list.
    void paint(World& world, glm::vec2 windowSize);
    // A pointer press at a window position: true when an advert took it (the close button
    // closes the full-screen advert).
    bool takesPointer(glm::vec2 position, glm::vec2 windowSize);
    // Where a full-screen advert's close button is drawn: x, y, width, height in window pixels.
    static glm::vec4 closeButton(glm::vec2 windowSize);

private:
    std::vector<ads::AdSandbox*> kits_;
};

}  // namespace engine
