/*
 * Draws the kits' adverts with ImGui and routes presses to them. paint puts the strips down first
 * and the full-screen advert after them on the same list, so it covers them. takesPointer picks
 * the first kit with a full-screen advert, in the same order as paint, and shares closeButton with
 * it, so a press closes the advert that is seen.
 */
#include "engine/render/AdOverlay.h"

#include "engine/platform/ads/AdSandbox.h"
#include "engine/platform/ads/StripLayout.h"

#include <imgui.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

ImU32 rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

}  // namespace

glm::vec4 AdOverlay::closeButton(glm::vec2 window) {
    // A 720-pixel window gives a side of 57.6; below 450 pixels the floor of 36 takes over. The
    // button keeps 0.4 of its side free to the right and above.
    float s = std::max(36.0f, window.y * 0.08f);
    return {window.x - s * 1.4f, s * 0.4f, s, s};
}

void AdOverlay::paint(World&, glm::vec2 window) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    for (const ads::PlacedStrip& placed : ads::placeStrips(kits_, window)) {
        const ads::BannerOnScreen& b = placed.strip;
        const ImVec2 at(placed.at.x, placed.at.y), size(placed.size.x, placed.size.y);
        const ImVec2 end(at.x + size.x, at.y + size.y);
        dl->AddRectFilled(at, end, rgba(250, 250, 245));
        dl->AddRect(at, end, rgba(90, 90, 90), 0, 0, 2.0f);
        std::string label = "Test Ad  " + b.network + "  " + ads::formatName(b.format);
        float px = std::min(size.y * 0.35f, 28.0f);
        ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, label.c_str());
        dl->AddText(font, px, ImVec2(at.x + (size.x - ts.x) / 2, at.y + (size.y - ts.y) / 2), rgba(40, 40, 40),
                    label.c_str());
        // Which ad unit filled it, so a tester sees the waterfall's state on screen.
        if (!b.adUnit.empty() && size.y >= px * 3.0f) {
            // Reached only by strips of 84 pixels or more: from 80 up the label is capped at 28,
            // and 3 times 28 is 84, while below 80 three label heights come to 1.05 times the
            // strip.
            float upx = px * 0.6f;
            ImVec2 us = font->CalcTextSizeA(upx, FLT_MAX, 0, b.adUnit.c_str());
            dl->AddText(font, upx, ImVec2(at.x + (size.x - us.x) / 2, at.y + (size.y + ts.y) / 2 + upx * 0.3f),
                        rgba(110, 110, 110), b.adUnit.c_str());
        }
    }
    for (ads::AdSandbox* kit : kits_) {
        const auto& full = kit->fullScreen();
        if (!full) continue;
        dl->AddRectFilled(ImVec2(0, 0), ImVec2(window.x, window.y), rgba(18, 22, 34, 240));
        float px = window.y * 0.07f;
        std::string title = std::string("Test Advert: ") + kit->network() + " " + ads::formatName(full->format);
        ImVec2 ts = font->CalcTextSizeA(px, FLT_MAX, 0, title.c_str());
        dl->AddText(font, px, ImVec2((window.x - ts.x) / 2, window.y * 0.38f), rgba(255, 255, 255), title.c_str());
        std::string sub;
        // The count is rounded up, so 4.2 seconds reads 5 and 0 is not shown while time is left.
        if (full->format == ads::AdFormat::Rewarded)
            sub = full->rewardEarned
                      ? "Reward earned - close to collect"
                      : "Reward in " + std::to_string(static_cast<int>(std::ceil(full->countdownSeconds))) + " s";
        else
            sub = "Close the advert to carry on";
        float spx = px * 0.6f;
        ImVec2 ss = font->CalcTextSizeA(spx, FLT_MAX, 0, sub.c_str());
        dl->AddText(font, spx, ImVec2((window.x - ss.x) / 2, window.y * 0.52f), rgba(255, 210, 90), sub.c_str());
        if (!full->adUnit.empty()) {
            float upx = px * 0.35f;
            ImVec2 us = font->CalcTextSizeA(upx, FLT_MAX, 0, full->adUnit.c_str());
            dl->AddText(font, upx, ImVec2((window.x - us.x) / 2, window.y * 0.62f), rgba(160, 165, 180),
                        full->adUnit.c_str());
        }
        glm::vec4 c = closeButton(window);
        // Rounding by half the side makes the square a circle, but takesPointer tests the whole
        // square, corners included.
        dl->AddRectFilled(ImVec2(c.x, c.y), ImVec2(c.x + c.z, c.y + c.w), rgba(230, 230, 230), c.z * 0.5f);
        float m = c.z * 0.3f;
        dl->AddLine(ImVec2(c.x + m, c.y + m), ImVec2(c.x + c.z - m, c.y + c.w - m), rgba(30, 30, 30), 3.0f);
        dl->AddLine(ImVec2(c.x + c.z - m, c.y + m), ImVec2(c.x + m, c.y + c.w - m), rgba(30, 30, 30), 3.0f);
        break;  // one full-screen advert at a time
    }
}

// Banner strips do not take presses; only a full-screen advert does.
bool AdOverlay::takesPointer(glm::vec2 p, glm::vec2 window) {
    for (ads::AdSandbox* kit : kits_) {
        if (!kit->fullScreen()) continue;
        glm::vec4 c = closeButton(window);
        if (p.x >= c.x && p.x < c.x + c.z && p.y >= c.y && p.y < c.y + c.w) kit->closeFullScreen();
        // Taken even when the press misses the button, so it does not reach the game beneath.
        return true;
    }
    return false;
}

}  // namespace engine
