/*
 * Works out the pop-up's layout from the window size and uses it both for drawing and for hit
 * testing, so a press lands on what was painted. paint() reads the open request from box_ and adds
 * shapes and text to ImGui's foreground list, while takesPointer() reads the same request and
 * answers it through press(). No layout is stored, so both need the same window size. Rectangles
 * travel as x, y, width, height in a vec4: z is a width and w a height.
 */
#include "engine/render/MessageBoxOverlay.h"

#include "engine/platform/MessageBox.h"

#include <imgui.h>

#include <algorithm>

namespace engine {
namespace {

ImU32 rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// The left and top edges count as inside, the right and bottom ones do not.
bool inside(glm::vec2 p, glm::vec4 r) { return p.x >= r.x && p.x < r.x + r.z && p.y >= r.y && p.y < r.y + r.w; }

}  // namespace

glm::vec4 MessageBoxOverlay::panelRect(glm::vec2 window) {
    // Sized from the height, so it keeps its shape from 4:3 to 21:9, but never wider than the window.
    float w = std::min(window.y * 0.95f, window.x * 0.9f), h = window.y * 0.42f;
    return {(window.x - w) / 2, (window.y - h) / 2, w, h};
}

glm::vec4 MessageBoxOverlay::buttonRect(int index, int count, glm::vec2 window) {
    glm::vec4 panel = panelRect(window);
    // At least 1, since the width below is divided by the count.
    count = std::max(count, 1);
    float gap = panel.z * 0.04f;
    float h = panel.w * 0.22f;
    // With a panel 1000 wide the gap is 40: two buttons stop at the 400 limit, while three share
    // the rest at 280 each.
    float w = std::min(panel.z * 0.4f, (panel.z - gap * static_cast<float>(count + 1)) / static_cast<float>(count));
    float row = w * static_cast<float>(count) + gap * static_cast<float>(count - 1);
    float x = panel.x + (panel.z - row) / 2 + static_cast<float>(index) * (w + gap);
    return {x, panel.y + panel.w - h - panel.w * 0.1f, w, h};
}

void MessageBoxOverlay::paint(glm::vec2 window) const {
    const MessageBoxRequest* box = box_.current();
    if (!box) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(window.x, window.y), rgba(10, 14, 24, 170));
    glm::vec4 p = panelRect(window);
    float round = p.w * 0.06f;
    dl->AddRectFilled(ImVec2(p.x, p.y), ImVec2(p.x + p.z, p.y + p.w), rgba(250, 248, 240), round);
    dl->AddRect(ImVec2(p.x, p.y), ImVec2(p.x + p.z, p.y + p.w), rgba(255, 176, 40), round, 0, 4.0f);

    // Text wraps at 90% of the panel's width. The wrapped block is centred as a whole, by its
    // widest line.
    auto centred = [&](const std::string& text, float px, float y, ImU32 colour) {
        ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, p.z * 0.9f, text.c_str());
        dl->AddText(font, px, ImVec2(p.x + (p.z - size.x) / 2, y), colour, text.c_str(), nullptr, p.z * 0.9f);
    };
    centred(box->title, p.w * 0.16f, p.y + p.w * 0.1f, rgba(30, 34, 48));
    centred(box->message, p.w * 0.1f, p.y + p.w * 0.36f, rgba(70, 74, 88));

    const int count = static_cast<int>(box->buttons.size());
    for (int i = 0; i < count; ++i) {
        glm::vec4 b = buttonRect(i, count, window);
        dl->AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.x + b.z, b.y + b.w), rgba(255, 176, 40), b.w * 0.3f);
        const std::string& label = box->buttons[static_cast<std::size_t>(i)];
        float px = b.w * 0.5f;
        ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, label.c_str());
        dl->AddText(font, px, ImVec2(b.x + (b.z - size.x) / 2, b.y + (b.w - size.y) / 2), rgba(30, 34, 48),
                    label.c_str());
    }
}

bool MessageBoxOverlay::takesPointer(glm::vec2 position, glm::vec2 window) {
    const MessageBoxRequest* box = box_.current();
    if (!box) return false;
    const int count = static_cast<int>(box->buttons.size());
    for (int i = 0; i < count; ++i)
        if (inside(position, buttonRect(i, count, window))) {
            box_.press(i);
            break;
        }
    return true;
}

}  // namespace engine
