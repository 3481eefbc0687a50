// The game in a real window as a desktop player meets it: a level drawn around the truck, the
// quality levels told apart, touches as fingers (one tap, or two held at once to steer and
// accelerate), a window reshaped to 4:3, 16:9 and 21:9 with every button still inside it, and a
// gamepad's D-pad and A button. Events go in through SDL's own queue, as the system would send them.

#include "engine/core/World.h"
#include "engine/physics/DrivingControls.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/VehiclePhysics.h"
#include "engine/platform/ads/AdMobSandbox.h"
#include "engine/platform/ads/IronSourceSandbox.h"
#include "engine/platform/ads/StripLayout.h"
#include "engine/render/AdOverlay.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiTestDriver.h"
#include "engine/ui/UiTree.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/AppDataManager.h"
#include "game/data/GameContext.h"
#include "game/data/LevelsManager.h"
#include "game/gameplay/GameManager.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/GUIManager.h"
#include "tests/apps/WindowEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace game;
using namespace windowtest;

// A screenshot decoded to packed RGB, three bytes a pixel, row after row from the top. A file that
// cannot be decoded leaves rgb empty instead of failing here, so a test should check for that
// before it samples any pixels.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    explicit Picture(const std::string& file) {
        int n = 0;
        // The last argument makes stb_image convert to three channels whatever the file holds,
        // which the 3-byte stride used below relies on; n only receives the file's own channel
        // count.
        unsigned char* p = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (p) rgb.assign(p, p + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(p);
    }
    // Distinct colours in the box (fractions of the picture), sampled every few pixels.
    std::size_t colours(glm::vec2 from = {0, 0}, glm::vec2 to = {1, 1}) const {
        // Each colour is packed into one number, so the set counts exact RGB values. Stepping by 3
        // both ways reads about one pixel in nine: the box from 0.4 to 0.6 of a 1280-pixel width
        // reads x = 512, 515 and so on up to 767, 86 samples a row.
        std::set<unsigned> seen;
        for (int y = static_cast<int>(from.y * h); y < static_cast<int>(to.y * h); y += 3)
            for (int x = static_cast<int>(from.x * w); x < static_cast<int>(to.x * w); x += 3) {
                const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * w + x)];
                seen.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
            }
        return seen.size();
    }
    // Mean difference per channel from another picture of the same size.
    double difference(const Picture& o) const {
        // Pictures of unlike size, or empty ones, give 255, the largest mean difference there can
        // be. This also keeps the loop inside both buffers and avoids dividing by zero.
        if (o.rgb.size() != rgb.size() || rgb.empty()) return 255.0;
        double sum = 0.0;
        for (std::size_t i = 0; i < rgb.size(); ++i) sum += std::abs(int(rgb[i]) - int(o.rgb[i]));
        return sum / static_cast<double>(rgb.size());
    }
};

// The level whose file is the largest: the most to draw.
std::pair<LevelType, int> HeaviestLevel(const engine::World& world, const std::filesystem::path& content) {
    std::pair<LevelType, int> best{LevelType::EASY, 0};
    std::uintmax_t size = 0;
    auto* levels = LevelsManager::Instance(world);
    for (LevelType mode : {LevelType::EASY, LevelType::HARD, LevelType::FREE}) {
        const LevelsList& list = levels->ListOf(mode);
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::error_code ec;
            const auto s = std::filesystem::file_size(content / list[i].levelPrefab, ec);
            if (!ec && s > size) size = s, best = {mode, static_cast<int>(i)};
        }
    }
    return best;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so a machine without a display
        // reports a skip and not a failure.
        if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    }

    GameApp& Start(const std::string& openScreen = {}, std::optional<QualityType> quality = {}) {
        LaunchOptions o;
        o.headless = false;
        // The content is prepared once per test, and a second Start reuses it.
        if (content.empty()) content = testsupport::playableContent(dir.path());
        o.contentDir = content;
        o.openScreen = openScreen;
        o.quality = quality;
        // Assigning alone would construct the new game while the old one still lived, since the
        // right side is evaluated first. References from an earlier Start are dead after this
        // line.
        app.reset();  // one game at a time: the managers are the app's own
        app = std::make_unique<GameApp>(o);
        app->start();
        return *app;
    }

    // The heaviest level, stepped without a window until its HUD's controls take taps.
    GameApp& StartLevel(std::optional<QualityType> quality = {}) {
        Start({}, quality);
        auto* levels = LevelsManager::Instance(app->world());
        const auto [mode, index] = HeaviestLevel(app->world(), Context(app->world()).contentDir);
        levels->currentSelectedLevel = &levels->ListOf(mode)[static_cast<std::size_t>(index)];
        AppDataManager::Instance(app->world())->currentGameMode = mode;
        app->world().loadSceneNow("GamePlay");
        app->runHeadless(1200, [this] { return engine::ui::wouldReach(app->world(), "Button_Throttle"); });
        EXPECT_TRUE(engine::ui::wouldReach(app->world(), "Button_Throttle")) << "the HUD never showed";
        return *app;
    }

    // Runs window frames, calling `at(frame)` before each from 1 up.
    long Frames(long n, const std::function<void(int)>& at, const std::filesystem::path& shot = {}) {
        int frame = 0;
        // The callback's false means "go on", so it never ends the run early. The frame count
        // starts again from 1 at each call, so tests can script input by frame number.
        return app->runWindow(n, shot, [&] {
            at(++frame);
            return false;
        });
    }

    // Members are destroyed in reverse order, so the game goes before the directory that holds its
    // files.
    testsupport::TempDir dir;
    std::filesystem::path content;
    std::unique_ptr<GameApp> app;
};

TEST_F(DesktopWindow, ALevelIsDrawnAroundTheTruckAndItsQualityLevelsLookApart) {
    GameApp& a = StartLevel();
    engine::World& w = a.world();
    auto shot = [&](int level, const std::string& name) {
        engine::qualitySettings(w).setLevel(level);
        EXPECT_EQ(a.runWindow(6, dir.file(name)), 6);
        return Picture(dir.file(name));
    };
    const Picture low = shot(1, "low.png"), lowAgain = shot(1, "low2.png"), high = shot(5, "high.png");
    ASSERT_FALSE(low.rgb.empty());
    EXPECT_GT(high.colours(), 40u) << "the frame looks blank";
    EXPECT_GT(high.colours({0.4f, 0.35f}, {0.6f, 0.75f}), 12u) << "nothing drawn in the middle";

    // The truck stands near the middle of the view.
    auto* controls = w.findComponent<engine::DrivingControls>();
    ASSERT_TRUE(controls && controls->target());
    engine::Camera* camera = engine::Camera::current(w);
    ASSERT_NE(camera, nullptr);
    const glm::vec4 clip = camera->projection(static_cast<float>(high.w) / static_cast<float>(high.h)) *
                           camera->view() * glm::vec4(controls->target()->object().worldPosition(), 1.0f);
    ASSERT_GT(clip.w, 0.0f) << "the truck is behind the camera";
    EXPECT_LT(std::abs(clip.x / clip.w), 0.4f);
    EXPECT_LT(std::abs(clip.y / clip.w), 0.6f);

    // Two frames at one level differ only where things move; LOW and HIGH differ all over
    // (resolution, smoothing, shadows).
    const double same = low.difference(lowAgain), apart = low.difference(high);
    EXPECT_GT(apart, 2.0 * same + 0.5) << "LOW to LOW " << same << ", LOW to HIGH " << apart;
}

TEST_F(DesktopWindow, ATouchAtAButtonsDrawnPlacePressesIt) {
    struct Case {
        const char* screen;
        const char* button;
        std::function<bool(GameApp&)> pressed;
    };
    const Case cases[] = {
        {"Main", "Button_Play",
         [](GameApp& a) { return GUIManager::Instance(a.world())->currentScreenName() == ZQScreenName::Garage; }},
        {"ModeSelect", "Button_HardMode",
         [](GameApp& a) { return Prefs(a.world()).getInt("CURRENT_LEVELTYPE", -1) == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        GameApp& a = Start(c.screen);
        glm::vec2 at{-1.0f};
        Frames(24, [&](int f) {
            if (f == 8) at = CentreOf(a.world(), c.button), Finger(SDL_FINGERDOWN, 7, at);
            if (f == 10) Finger(SDL_FINGERUP, 7, at);
        });
        EXPECT_GE(at.x, 0.0f) << c.button << " is not on screen";
        EXPECT_TRUE(c.pressed(a)) << "the touch at " << at.x << "," << at.y << " did not press " << c.button;
    }
}

TEST_F(DesktopWindow, TwoFingersHoldTheWheelAndTheGasTogether) {
    GameApp& a = StartLevel();
    engine::World& w = a.world();
    auto* controls = w.findComponent<engine::DrivingControls>();
    ASSERT_NE(controls, nullptr);
    controls->setMode(engine::ControlMode::SteeringWheel);  // the pad follows on the next frame
    engine::ui::Rect wheel;
    float together = 0.0f, throttle = 0.0f, speed = 0.0f;  // together: steering right and gas at once
    Frames(30, [&](int f) {
        if (f == 3) {
            engine::SceneObject* rim = engine::ui::findActiveControl(w, "SteeringWheel");
            ASSERT_NE(rim, nullptr);
            wheel = engine::ui::screenRectOf(*rim);
            Finger(SDL_FINGERDOWN, 11, wheel.at({0.95f, 0.5f}));  // the rim's right side
            Finger(SDL_FINGERDOWN, 12, CentreOf(w, "Button_Throttle"));
        }
        // Round the rim clockwise (y is down), from its right side to its bottom.
        if (f >= 4 && f <= 8) {
            const float angle = 0.3f * static_cast<float>(f - 3);
            Finger(SDL_FINGERMOTION, 11,
                   wheel.centre() + 0.45f * wheel.size.x * glm::vec2(std::cos(angle), std::sin(angle)));
        }
        if (f > 8) {
            together = std::max(together, std::min(controls->output().steer, controls->output().throttle));
            throttle = std::max(throttle, controls->output().throttle);
            speed = std::max(speed, std::abs(controls->target()->speedKmh()));
        }
        if (f == 28) Finger(SDL_FINGERUP, 11, {}), Finger(SDL_FINGERUP, 12, {});
    });
    EXPECT_GT(together, 0.2f) << "steering right and the gas were never held at once";
    EXPECT_GT(throttle, 0.9f);
    EXPECT_GT(speed, 0.5f) << "the truck did not move off";
}

TEST_F(DesktopWindow, EveryButtonStaysInsideAReshapedWindow) {
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"4:3", 960, 720}, {"16:9", 1280, 720}, {"21:9", 1260, 540}};
    // Goes through app and not a saved reference, so the same check still works after StartLevel
    // has replaced the game. The screen name only labels failures.
    auto check = [this, &shapes](const char* screen) {
        for (int s = 0; s < 3; ++s) {
            const Shape& shape = shapes[s];
            SCOPED_TRACE(std::string(screen) + " at " + shape.name);
            std::vector<std::string> outside;
            std::size_t seen = 0;
            Frames(8, [&](int f) {
                // The resize is requested in the first frame and measured in the eighth, which
                // leaves time for the new size to reach the layout.
                if (f == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), shape.w, shape.h);
                if (f != 8) return;
                const glm::vec2 size = app->world().input().screenSize();
                // Shows that the window really took the shape, for example 1260 / 540 = 2.33.
                // Otherwise the buttons would be checked against the old size.
                EXPECT_NEAR(size.x / size.y, static_cast<float>(shape.w) / static_cast<float>(shape.h), 0.02f);
                for (engine::ui::Button* b : engine::ui::FocusNavigator::candidates(app->world())) {
                    ++seen;
                    const engine::ui::Rect r = engine::ui::screenRectOf(b->object());
                    // Half a unit of slack absorbs rounding: in a window 960 wide, a right edge at
                    // 960.4 passes and one at 960.6 does not.
                    if (r.min.x < -0.5f || r.min.y < -0.5f || r.max().x > size.x + 0.5f || r.max().y > size.y + 0.5f)
                        outside.push_back(b->object().name());
                }
            });
            // Without this, a screen that offered no buttons would pass, because nothing could be
            // outside.
            EXPECT_GT(seen, 2u);
            EXPECT_TRUE(outside.empty()) << "cut off: " << ::testing::PrintToString(outside);
        }
    };
    Start("Settings");
    check("Settings");
    StartLevel();
    check("GameplayHUD");
}

// The rectangle advert shows with Settings; at every window shape the card moves aside so no
// control of the screen lies under it, and each still takes its tap.
TEST_F(DesktopWindow, TheRectangleAdvertCoversNoControlOfSettings) {
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"1280x720", 1280, 720}, {"1024x768", 1024, 768}, {"21:9", 1260, 540}, {"small", 800, 600}};
    const char* shots = std::getenv("TANKER_SCREEN_SHOTS");
    auto check = [&](const std::string& where) {
        engine::World& w = app->world();
        std::vector<engine::ads::AdSandbox*> kits{w.service<engine::ads::AdMobSandbox>(),
                                                  w.service<engine::ads::IronSourceSandbox>()};
        auto rectangle = [&]() -> std::optional<engine::ui::Rect> {
            for (const auto& s : engine::ads::placeStrips(kits, w.input().screenSize()))
                if (s.strip.format == engine::ads::AdFormat::Rectangle) return engine::ui::Rect{s.at, s.size};
            return std::nullopt;
        };
        // The rectangle is asked for a second after start; Settings shows the loaded one.
        int frame = 0;
        app->runWindow(600, {}, [&] {
            if (++frame % 20 == 0) ZQAdsManager::Instance(w)->ShowRectangle();
            return rectangle().has_value();
        });
        ASSERT_TRUE(rectangle()) << "no rectangle loaded";
        GUIManager::Instance(w)->OpenScreenExplicitly(ZQScreenName::Settings);
        ASSERT_EQ(GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Settings);
        // The interstitial Settings asks for is closed, so the pictures show the screen itself.
        Frames(4, [](int) {});
        if (auto* k = w.service<engine::ads::AdMobSandbox>()) k->closeFullScreen();
        if (auto* k = w.service<engine::ads::IronSourceSandbox>()) k->closeFullScreen();
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(where + " at " + shape.name);
            Frames(
                6,
                [&](int f) {
                    if (f == 1) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), shape.w, shape.h);
                },
                shots ? std::filesystem::path(shots) / ("settings-rectangle-" + where + "-" + shape.name + ".png")
                      : std::filesystem::path());
            const std::optional<engine::ui::Rect> advert = rectangle();
            ASSERT_TRUE(advert) << "the rectangle went away";
            engine::SceneObject* settings = GUIManager::Instance(w)->currentScreenObject();
            ASSERT_NE(settings, nullptr);
            std::vector<std::string> covered;
            std::size_t controls = 0;
            for (engine::ui::Button* b : settings->getComponentsInChildren<engine::ui::Button>()) {
                ++controls;
                const engine::ui::Rect r = engine::ui::screenRectOf(b->object());
                const bool apart = r.max().x <= advert->min.x || r.min.x >= advert->max().x ||
                                   r.max().y <= advert->min.y || r.min.y >= advert->max().y;
                if (!apart) covered.push_back(b->object().name());
                EXPECT_GE(r.min.x, -0.5f) << b->object().name();
                EXPECT_LE(r.max().y, w.input().screenSize().y + 0.5f) << b->object().name();
            }
            EXPECT_GE(controls, 10u);
            EXPECT_TRUE(covered.empty()) << "under the rectangle: " << ::testing::PrintToString(covered);
            // The controls still read: the card shrank no further than it had to.
            engine::SceneObject* close = engine::ui::findActiveControl(w, "Button_Close");
            ASSERT_NE(close, nullptr);
            EXPECT_GT(engine::ui::screenRectOf(*close).size.y, 0.03f * static_cast<float>(shape.h));
        }
        // And the card is back at its place once no rectangle shows.
        ZQAdsManager::Instance(w)->HideRectangle();
        Frames(3, [](int) {});
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 720);
        Frames(4, [](int) {});
        engine::SceneObject* close = engine::ui::findActiveControl(w, "Button_Close");
        ASSERT_NE(close, nullptr);
        EXPECT_NEAR(engine::ui::screenRectOf(*close).centre().x, 1280.0f * (0.5f + 440.0f / 1920.0f), 2.0f);
        // Close still closes from where it stands.
        EXPECT_TRUE(engine::ui::tap(w, "Button_Close"));
        Frames(2, [](int) {});
        EXPECT_NE(GUIManager::Instance(w)->currentScreenName(), ZQScreenName::Settings);
    };
    // In a level the same card is used; tests/game/ui checks it there, without a window (a 3D
    // level reshaped to every window shape here leaves the software GL driver's own allocations
    // behind under the leak checker).
    Start("Main");
    check("menu");
}

TEST_F(DesktopWindow, AGamepadMovesTheFocusAndPressesTheFocusedButton) {
    GameApp& a = Start("ModeSelect");
    engine::World& w = a.world();
    auto& focus = engine::ui::FocusNavigator::install(w);
    std::vector<std::string> focused;
    std::string clicked;
    int clicks = 0;
    Frames(30, [&](int f) {
        // The first press shows the focus, the next ones move it.
        if (f == 4 || f == 8 || f == 12)
            PadButton(f == 4 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        if (f == 5 || f == 9 || f == 13) {
            PadButton(f == 5 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        }
        if ((f == 7 || f == 11 || f == 15) && focus.focused()) focused.push_back(focus.focused()->object().name());
        if (f == 16 && focus.focused()) {
            clicked = focus.focused()->object().name();
            focus.focused()->onClick.subscribe([&clicks] { ++clicks; });
            PadButton(SDL_CONTROLLER_BUTTON_A, true);
        }
        if (f == 18) PadButton(SDL_CONTROLLER_BUTTON_A, false);
    });
    ASSERT_GE(focused.size(), 2u) << "the D-pad showed no focus";
    EXPECT_NE(std::set<std::string>(focused.begin(), focused.end()).size(), 1u)
        << "the focus stayed on " << focused.front();
    EXPECT_EQ(clicks, 1) << "A did not press " << clicked;
}

// Escape from the keyboard pauses the level and, on the pause screen, resumes it as its Resume
// button does: the truck is moved by the physics again.
TEST_F(DesktopWindow, EscapePausesALevelAndEscapeAgainResumesIt) {
    GameApp& a = StartLevel();
    engine::World& w = a.world();
    Prefs(w).setInt("Drag", 0);
    auto* gui = GUIManager::Instance(a.world());
    ZQScreenName paused = ZQScreenName::None;
    Frames(40, [&](int f) {
        if (f == 5 || f == 25) KeyEvent(SDLK_ESCAPE, true);
        if (f == 6 || f == 26) KeyEvent(SDLK_ESCAPE, false);
        if (f == 20) paused = gui->currentScreenName();
        if (f == 21)  // the pause screen's interstitial, closed with its button
            for (engine::ads::AdSandbox* kit :
                 {static_cast<engine::ads::AdSandbox*>(w.service<engine::ads::AdMobSandbox>()),
                  static_cast<engine::ads::AdSandbox*>(w.service<engine::ads::IronSourceSandbox>())})
                if (kit && kit->fullScreen()) kit->closeFullScreen();
    });
    EXPECT_EQ(paused, ZQScreenName::Pause);
    EXPECT_EQ(gui->currentScreenName(), ZQScreenName::Hud);
    EXPECT_EQ(w.time().timeScale, 1.0f);
    auto* run = GameManager::Instance(a.world());
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->vehicle->getComponent<engine::RigidBody>()->isKinematic()) << "the truck is left frozen";
}

// The test adverts are drawn where the game asks for them: the banner strip at its stored
// position (the bottom), the rectangle in its corner, a full-screen interstitial with a close
// button, and a rewarded video that counts down, pays only at its end and closes with its button.
TEST_F(DesktopWindow, AdvertsAreDrawnWhereTheGameAsksAndCloseWithTheirButton) {
    GameApp& a = Start("Main");
    engine::World& w = a.world();
    std::vector<engine::ads::AdSandbox*> kits{w.service<engine::ads::AdMobSandbox>(),
                                              w.service<engine::ads::IronSourceSandbox>()};
    auto onScreen = [&](engine::ads::AdFormat format) {
        for (auto* k : kits)
            for (const auto& b : k->banners())
                if (b.format == format) return true;
        return false;
    };
    auto fullScreen = [&]() -> const engine::ads::FullScreenAdvert* {
        for (auto* k : kits)
            if (k->fullScreen()) return &*k->fullScreen();
        return nullptr;
    };
    auto light = [](const Picture& p, float x, float y) {
        const unsigned char* c =
            &p.rgb[3 * (static_cast<std::size_t>(y * (p.h - 1)) * p.w + static_cast<std::size_t>(x * (p.w - 1)))];
        return c[0] > 215 && c[1] > 215 && c[2] > 215;
    };
    auto dark = [](const Picture& p, float x, float y) {
        const unsigned char* c =
            &p.rgb[3 * (static_cast<std::size_t>(y * (p.h - 1)) * p.w + static_cast<std::size_t>(x * (p.w - 1)))];
        return c[0] < 40 && c[1] < 40 && c[2] < 55;
    };
    auto until = [&](long frames, const std::function<bool()>& done, const char* shot = nullptr) {
        long ran = a.runWindow(frames, {}, done);
        if (shot) a.runWindow(2, dir.file(shot));
        return ran < frames;
    };
    ZQAdsManager* ads = ZQAdsManager::Instance(a.world());
    ASSERT_NE(ads, nullptr);

    // The main menu asked for the banner before one had loaded; as any screen does, it shows
    // the loaded one the next time it asks.
    int frame = 0;
    ASSERT_TRUE(until(
        300,
        [&] {
            if (++frame % 20 == 0) ads->ShowBanner();
            return onScreen(engine::ads::AdFormat::Banner);
        },
        "banner.png"))
        << "no banner showed";
    {
        const Picture p(dir.file("banner.png"));
        EXPECT_TRUE(light(p, 0.4f, 0.995f) && light(p, 0.6f, 0.995f)) << "no strip along the bottom";
        EXPECT_FALSE(light(p, 0.4f, 0.5f));
        // The widgets keep clear of the strip: the bottom bar's buttons sit above it, drawn and
        // pressed there, and the strip keeps to 15 % of the window's height.
        float stripTop = static_cast<float>(p.h);
        for (const auto& s : engine::ads::placeStrips(kits, w.input().screenSize()))
            if (s.strip.format == engine::ads::AdFormat::Banner) stripTop = std::min(stripTop, s.at.y);
        EXPECT_GE(stripTop, 0.85f * static_cast<float>(p.h) - 1.0f);
        for (const char* name : {"Button_MoreGame", "Button_BottomSettings"}) {
            engine::SceneObject* button = w.find(name);
            ASSERT_NE(button, nullptr) << name;
            const engine::ui::Rect r = engine::ui::screenRectOf(*button);
            EXPECT_LE(r.max().y, stripTop + 0.5f) << name << " lies under the banner";
            EXPECT_FALSE(
                light(p, r.centre().x / static_cast<float>(p.w - 1), r.centre().y / static_cast<float>(p.h - 1)))
                << name;
        }
    }

    frame = 0;
    ASSERT_TRUE(until(
        300,
        [&] {
            if (++frame % 20 == 1) ads->ShowRectangle();
            return onScreen(engine::ads::AdFormat::Rectangle);
        },
        "rectangle.png"))
        << "no rectangle showed";
    {
        // Drawn where the ad settings anchor it: the bottom right corner, clear of the screens'
        // controls (which move aside from it where it shows).
        const Picture p(dir.file("rectangle.png"));
        engine::ui::Rect placed;
        for (const auto& s : engine::ads::placeStrips(kits, w.input().screenSize()))
            if (s.strip.format == engine::ads::AdFormat::Rectangle) placed = {s.at, s.size};
        ASSERT_GT(placed.size.x, 0.0f);
        EXPECT_NEAR(placed.max().x, static_cast<float>(p.w), 1.0f);
        EXPECT_NEAR(placed.max().y, static_cast<float>(p.h), 1.0f);
        const glm::vec2 a = placed.at({0.3f, 0.3f}), b = placed.at({0.7f, 0.7f});
        EXPECT_TRUE(light(p, a.x / static_cast<float>(p.w), a.y / static_cast<float>(p.h)) &&
                    light(p, b.x / static_cast<float>(p.w), b.y / static_cast<float>(p.h)))
            << "no rectangle where it was placed";
        EXPECT_FALSE(light(p, 0.3f, 0.3f)) << "the rectangle is not in its corner";
    }
    ads->HideRectangle();

    const glm::vec4 close = engine::AdOverlay::closeButton(w.input().screenSize());
    const glm::vec2 closeAt{close.x + close.z / 2, close.y + close.w / 2};
    const glm::vec2 closeFace{close.x + close.z / 2, close.y + close.w * 0.15f};  // clear of the cross
    auto tapClose = [&] {
        int frame = 0;
        a.runWindow(6, {}, [&] {
            ++frame;
            if (frame == 2) Finger(SDL_FINGERDOWN, 3, closeAt);
            if (frame == 3) Finger(SDL_FINGERUP, 3, closeAt);
            return false;
        });
    };
    ASSERT_TRUE(until(
        300,
        [&] {
            if (!fullScreen()) ads->ShowInterstitial();
            return fullScreen() != nullptr;
        },
        "interstitial.png"))
        << "no interstitial showed";
    {
        const Picture p(dir.file("interstitial.png"));
        EXPECT_TRUE(dark(p, 0.1f, 0.9f) && dark(p, 0.9f, 0.9f)) << "the interstitial does not cover the screen";
        EXPECT_TRUE(light(p, closeFace.x / static_cast<float>(p.w), closeFace.y / static_cast<float>(p.h)))
            << "no close button";
    }
    tapClose();
    EXPECT_EQ(fullScreen(), nullptr) << "the close button did not close the interstitial";

    int rewards = 0;
    for (auto* k : kits) k->setRewardedCountdown(2.0);  // a short video keeps the test short
    ASSERT_TRUE(until(600, [&] { return ads->IsRewardedAvailable(); })) << "no rewarded video loaded";
    ads->ShowRewarded([&rewards] { ++rewards; }, [] {});
    ASSERT_TRUE(until(
        120, [&] { return fullScreen() != nullptr; }, "rewarded.png"))
        << "no rewarded video showed";
    EXPECT_GT(fullScreen()->countdownSeconds, 0.0);
    EXPECT_EQ(rewards, 0) << "paid before the video ended";
    {
        const Picture p(dir.file("rewarded.png"));
        EXPECT_TRUE(light(p, closeFace.x / static_cast<float>(p.w), closeFace.y / static_cast<float>(p.h)))
            << "no close button";
    }
    ASSERT_TRUE(until(900, [&] { return fullScreen() && fullScreen()->rewardEarned; })) << "the count-down never ended";
    tapClose();
    EXPECT_EQ(fullScreen(), nullptr);
    a.runWindow(10);
    EXPECT_EQ(rewards, 1) << "the reward was not paid once at the end";
    if (const char* keep = std::getenv("TANKER_KEEP_SHOTS"))
        std::filesystem::copy(
            dir.path(), keep,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
}

// The real binary's screenshot of a level, started through the autopilot or straight in the
// level scene: a drawn level (sky, ground, road, truck), not a clear colour.
TEST_F(DesktopWindow, TheBinaryScreenshotsALevelFromAutoplayAndFromTheSceneFlag) {
    const char* runs[] = {"--autoplay EASY:0 --frames 40", "--scene GamePlay --level HARD:1 --frames 40"};
    for (const char* args : runs) {
        SCOPED_TRACE(args);
        const std::string shot = dir.file("shot.png");
        std::filesystem::remove(shot);
        // Software GL keeps allocations of its own until exit; leak reports about them are not ours.
        const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 ") + TANKER_BINARY + " " + args +
                                " --data-dir " + dir.file("data") + " --screenshot " + shot + " > " +
                                dir.file("out.log") + " 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "status " << status;  // an autoplay cut short: 1
        if (std::string(args).starts_with("--autoplay")) {
            std::ifstream out(dir.file("out.log"));
            const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find(R"("result":"stopped")"), std::string::npos) << "a run cut short is no lost level";
        }
        const Picture p(shot);
        ASSERT_FALSE(p.rgb.empty()) << "no screenshot was written";
        EXPECT_GT(p.colours(), 40u);
        EXPECT_GT(p.colours({0.4f, 0.3f}, {0.6f, 0.7f}), 12u) << "nothing drawn in the middle";
    }
    const std::string cmd = std::string(TANKER_BINARY) +
                            " --headless --scene GamePlay --level HARD:99 --frames 2 --data-dir " + dir.file("data") +
                            " > " + dir.file("out.log") + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "a level that does not exist";
}

}  // namespace
