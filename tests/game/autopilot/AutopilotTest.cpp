/*
 * Lets the autopilot play headless from the menu on temporary content, then checks its wins, the
 * final scene, the saved unlock and the log.
 */
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/autopilot/Autopilot.h"
#include "game/data/GameContext.h"
#include "game/scenes/GameApp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Autopilot, PlaysFromTheMenuThroughLevelsAndHome) {
    testsupport::TempDir dir;
    LaunchOptions o;
    o.dataDir = dir.path() / "data";
    o.contentDir = testsupport::playableContent(dir.path());
    GameApp app(o);
    app.start();
    Autopilot& pilot = StartAutopilot(app.world(), 2);
    engine::Ref<Autopilot> ref(&pilot);
    engine::log::Capture cap;
    // The cap is 36000 frames; a pilot destroyed midway makes the condition false, so the run
    // reaches the cap and the assertion below fails.
    long ran = app.runHeadless(60 * 600, [&] { return ref && ref->finished(); });
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->finished()) << "ran " << ran << " frames";
    EXPECT_EQ(ref->levelsWon(), 2);
    EXPECT_EQ(app.world().sceneName(), "MainMenu");
    EXPECT_EQ(Prefs(app.world()).getInt("EASYLevel2Unlocked"), 1);
    // Two wins have one passage between them, hence one message.
    EXPECT_EQ(cap.count("goes on to the next level"), 1);
}
