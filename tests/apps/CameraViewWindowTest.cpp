// The camera views in a real window, switched with the C key through SDL's own queue as a desktop
// player switches them: the button names the view, the camera moves into the cab and back out,
// and the cab view's picture differs from the chase view's.

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestDriver.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <glm/gtc/quaternion.hpp>
#include <stb/stb_image.h>

#include <cstdlib>
#include <string>

namespace {

using namespace game;
using namespace windowtest;

std::string ButtonLabel(engine::World& w) {
    engine::SceneObject* b = engine::ui::findActiveControl(w, "Button_Camera");
    auto* t = b ? b->getComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text : "(not shown)";
}

// Where the driving camera is, in the truck's own frame.
glm::vec3 CameraInTruck(engine::World& w) {
    GameManager& run = *GameManager::Instance(w);
    engine::SceneObject& truck = *run.vehicle;
    return glm::inverse(truck.worldRotation()) * (run.drivingCamera->worldPosition() - truck.worldPosition());
}

// The share of pixels that differ clearly between two screenshots of the same size.
double ChangedShare(const std::filesystem::path& a, const std::filesystem::path& b) {
    int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
    unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &n, 3);
    unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &n, 3);
    double share = -1.0;
    if (pa && pb && wa == wb && ha == hb) {
        long changed = 0;
        for (long i = 0; i < static_cast<long>(wa) * ha; ++i) {
            const int d = std::abs(pa[3 * i] - pb[3 * i]) + std::abs(pa[3 * i + 1] - pb[3 * i + 1]) +
                          std::abs(pa[3 * i + 2] - pb[3 * i + 2]);
            changed += d > 60 ? 1 : 0;
        }
        share = static_cast<double>(changed) / (static_cast<double>(wa) * ha);
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
    return share;
}

void PressC(GameApp& app) {
    KeyEvent(SDLK_c, true);
    app.runWindow(2);
    KeyEvent(SDLK_c, false);
    app.runWindow(3);
}

}  // namespace

TEST(CameraViewWindow, TheCKeySwitchesToTheCabAndOnToTheHighView) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    auto app = StartFirstLevel(dir);
    engine::World& w = app->world();
    ASSERT_TRUE(engine::ui::wouldReach(w, "Button_Throttle")) << "the HUD never showed";
    app->runWindow(3);
    EXPECT_EQ(ButtonLabel(w), "Chase view");
    EXPECT_GT(CameraInTruck(w).z, 10.0f) << "the chase view is behind the truck";
    const std::filesystem::path chase = dir.file("chase.png");
    app->runWindow(1, chase);

    PressC(*app);
    EXPECT_EQ(ButtonLabel(w), "Cab view");
    EXPECT_LT(CameraInTruck(w).z, 0.0f) << "the cab view is in the front of the truck";
    const std::filesystem::path cab = dir.file("cab.png");
    app->runWindow(1, cab);
    EXPECT_GT(ChangedShare(chase, cab), 0.2) << "the cab view looks like the chase view";

    PressC(*app);
    EXPECT_EQ(ButtonLabel(w), "High view");
    EXPECT_GT(CameraInTruck(w).y, 15.0f);
    app->runWindow(60);
    app->runWindow(1, dir.file("high.png"));
    // The README's pictures of the views come from here.
    if (const char* keep = std::getenv("TANKER_KEEP_SHOTS"))
        std::filesystem::copy(
            dir.path(), keep,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}
