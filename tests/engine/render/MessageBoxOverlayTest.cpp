// The game's own pop-up in the window: where its buttons are at any window shape, and that a
// press answers the box (delivered on the next poll) while any other press is swallowed.

#include "engine/render/MessageBoxOverlay.h"

#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::MessageBoxOverlay;

// A rectangle here is x, y, width, height, not two corners, so {10, 20, 100, 40} has its centre at
// (60, 40).
glm::vec2 centre(glm::vec4 r) { return {r.x + r.z / 2, r.y + r.w / 2}; }

// Edges may touch but not cross: the comparisons are inclusive and leave no room for rounding, so
// a button flush with the panel's border still counts as inside.
bool within(glm::vec4 inner, glm::vec4 outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.z <= outer.x + outer.z &&
           inner.y + inner.w <= outer.y + outer.w;
}

TEST(MessageBoxOverlay, ButtonsLieInsideThePanelInsideTheWindowAtEveryShape) {
    for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(2560, 1080), glm::vec2(640, 900)}) {
        glm::vec4 panel = MessageBoxOverlay::panelRect(window);
        EXPECT_TRUE(within(panel, {0, 0, window.x, window.y})) << window.x << "x" << window.y;
        for (int count : {1, 2, 3}) {
            for (int i = 0; i < count; ++i) {
                glm::vec4 b = MessageBoxOverlay::buttonRect(i, count, window);
                EXPECT_TRUE(within(b, panel)) << window.x << "x" << window.y << " button " << i << " of " << count;
                if (i > 0) {
                    glm::vec4 before = MessageBoxOverlay::buttonRect(i - 1, count, window);
                    // Strictly greater, so buttons that merely touch fail as well. This also fixes
                    // the order: a higher index lies further right.
                    EXPECT_GT(b.x, before.x + before.z) << "buttons overlap";
                }
            }
        }
    }
}

TEST(MessageBoxOverlay, APressOnAButtonAnswersTheBoxAndOtherPressesAreSwallowed) {
    engine::PendingMessageBox box;
    MessageBoxOverlay overlay(box);
    const glm::vec2 window(1280, 720);
    EXPECT_FALSE(overlay.takesPointer({640, 360}, window)) << "nothing open: the game gets the press";

    std::vector<int> chosen;
    box.show("Update App!", "A new version is available!", {"Update", "Later"}, [&](int b) { chosen.push_back(b); });
    EXPECT_TRUE(overlay.takesPointer({5, 5}, window)) << "a press beside the pop-up does not reach the game";
    EXPECT_TRUE(box.isOpen());
    // The count of 2 must match the two labels given to show(), or the point would come from
    // another layout. Index 1 is "Later".
    EXPECT_TRUE(overlay.takesPointer(centre(MessageBoxOverlay::buttonRect(1, 2, window)), window));
    EXPECT_FALSE(box.isOpen());
    // The press has already closed the box, yet the callback runs only inside poll(), so closed
    // and answered are two separate moments.
    EXPECT_TRUE(chosen.empty()) << "the choice waits for the frame's poll";
    box.poll();
    EXPECT_EQ(chosen, std::vector<int>{1});
    // The same point as in the first check, free again now that the box is closed.
    EXPECT_FALSE(overlay.takesPointer({640, 360}, window));
}

}  // namespace
