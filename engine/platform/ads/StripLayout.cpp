/*
 * Turns the banners each kit has on screen into window rectangles, then into the heights to keep
 * free at the top and bottom edges. Drawing and reserving both go through placeStrips, so the
 * widgets keep clear of exactly what is drawn. Nothing is stored between calls.
 */
#include "engine/platform/ads/StripLayout.h"

#include "engine/core/World.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/AdSandbox.h"

#include <algorithm>

namespace engine::ads {

float pointScale(glm::vec2 window, const std::vector<AdSandbox*>& kits) {
    for (AdSandbox* kit : kits)
        if (auto* admob = dynamic_cast<AdMobSandbox*>(kit); admob && admob->displayScale() > 0.0f)
            return admob->displayScale();
    // A window 720 pixels high gives 1.8 pixels per point, so a 50-point strip is 90 pixels tall.
    return window.y / 400.0f;
}

namespace {

glm::vec2 placeStrip(ScreenAnchor anchor, glm::vec2 window, glm::vec2 size) {
    // Starts at bottom centre with y growing downwards; the cases change only the coordinates that
    // differ.
    float x = (window.x - size.x) / 2, y = window.y - size.y;
    using A = ScreenAnchor;
    switch (anchor) {
        case A::Top: y = 0; break;
        case A::Bottom: break;
        case A::TopLeft:
            x = 0;
            y = 0;
            break;
        case A::TopRight:
            x = window.x - size.x;
            y = 0;
            break;
        case A::BottomLeft: x = 0; break;
        case A::BottomRight: x = window.x - size.x; break;
        case A::Center: y = (window.y - size.y) / 2; break;
    }
    return {x, y};
}

bool alongTop(ScreenAnchor a) {
    return a == ScreenAnchor::Top || a == ScreenAnchor::TopLeft || a == ScreenAnchor::TopRight;
}
bool alongBottom(ScreenAnchor a) {
    return a == ScreenAnchor::Bottom || a == ScreenAnchor::BottomLeft || a == ScreenAnchor::BottomRight;
}

}  // namespace

std::vector<PlacedStrip> placeStrips(const std::vector<AdSandbox*>& kits, glm::vec2 window) {
    std::vector<PlacedStrip> out;
    const float k = pointScale(window, kits);
    for (AdSandbox* kit : kits) {
        if (!kit) continue;
        for (const BannerOnScreen& b : kit->banners()) {
            PlacedStrip p;
            p.strip = b;
            p.size = {b.fullWidth ? window.x : static_cast<float>(b.width) * k, static_cast<float>(b.height) * k};
            p.at = placeStrip(b.anchor, window, p.size);
            out.push_back(std::move(p));
        }
    }
    return out;
}

EdgeBands bannerBands(const std::vector<AdSandbox*>& kits, glm::vec2 window) {
    EdgeBands bands;
    for (const PlacedStrip& p : placeStrips(kits, window)) {
        if (p.strip.format == AdFormat::Rectangle) continue;
        // Strips on one edge overlap rather than stack, so the tallest counts, not the sum: 90 and
        // 162 pixels reserve 162.
        if (alongTop(p.strip.anchor)) bands.top = std::max(bands.top, p.size.y);
        if (alongBottom(p.strip.anchor)) bands.bottom = std::max(bands.bottom, p.size.y);
    }
    return bands;
}

void reserveBannerBands(World& world, const std::vector<AdSandbox*>& kits) {
    const EdgeBands bands = bannerBands(kits, world.input().screenSize());
    // Set even when both heights are 0, which frees the space once the last banner goes.
    world.input().setReservedBands(bands.top, bands.bottom);
}

}  // namespace engine::ads
