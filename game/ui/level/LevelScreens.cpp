#include "game/ui/level/LevelScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/data/Language.h"
#include "game/gameplay/GameManager.h"
#include "game/services/GameSounds.h"
#include "game/ui/framework/AdvertRoom.h"
#include "game/ui/framework/ClickWiring.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/level/DrivingPad.h"
#include "game/ui/level/LevelStyle.h"
#include "game/ui/level/PadPointer.h"
#include "game/ui/level/RouteMap.h"
#include "game/ui/level/Screen_AdLoading.h"
#include "game/ui/level/Screen_GameplayHUD.h"
#include "game/ui/level/Screen_HudStart.h"
#include "game/ui/level/Screen_LevelWin.h"
#include "game/ui/level/Screen_Revive.h"
#include "game/ui/menu/MenuScreens.h"

#include <initializer_list>
#include <string>

namespace game {
namespace {

using namespace engine::ui;
using namespace levelstyle;

// Needs the container that MakeScreen sets up; call it only on screens made that way.
engine::SceneObject& Content(ZQScreen& screen) { return *screen.container.get(); }

Image& Icon(engine::SceneObject& parent, const std::string& name, const char* picture, glm::vec4 colour,
            glm::vec2 centre, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
    Image& i = makeImage(parent, name, colour, centre, size, anchor);
    i.picture = picture;
    i.raycastTarget = false;
    return i;
}

// --- intro ---

Screen_HudStart& BuildIntro(engine::SceneObject& canvas) {
    auto& intro = MakeScreen<Screen_HudStart>(canvas, "Screen_HudStart", ZQScreenName::HudStart, {.firstScreen = true});
    Image& plate = Icon(Content(intro), "CounterPlate", kDiscPicture, kHudPanel, {0, -60}, {320, 320});
    Icon(plate.object(), "Ring", kRingPicture, kAmber, {0, 0}, {320, 320});
    intro.text_Counter = &Label(plate.object(), "Text_Counter", "", {0, 0}, {300, 200}, 150.0f);
    intro.counterPlate = &plate.object();
    plate.object().setActive(false);  // shown from the first count
    return intro;
}

// --- HUD ---

Image& HudPlate(engine::SceneObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                glm::vec2 anchor) {
    return makeImage(parent, name, kHudPanel, position, size, anchor);
}

// What the run drives on the HUD, gathered while it is built.
struct HudParts {
    engine::SceneObject* padPanel = nullptr;
    Image* gauge = nullptr;
    Image* hand = nullptr;
    Image* panel = nullptr;
    Text* instruction = nullptr;
    engine::SceneObject* enable = nullptr;
    engine::SceneObject* disable = nullptr;
    engine::SceneObject* fuel = nullptr;
    Text* fuelText = nullptr;
    Image* fuelBar = nullptr;
    engine::SceneObject* tank = nullptr;
    engine::SceneObject* refused = nullptr;
};

// The level and the clock at the top; the speedometer at the foot of the screen between the
// steering and the pedals: the speed large, its unit under it, and the gear beside it.
void HudReadouts(engine::SceneObject& c, Screen_GameplayHUD& hud) {
    Image& levelPlate = HudPlate(c, "Plate_Level", {170, 75}, {250, 100}, {0, 0});
    hud.text_levelNumber = &Label(levelPlate.object(), "Text_LevelNumber", "", {0, 0}, {240, 90}, 52.0f, kGold);
    Image& timerPlate = HudPlate(c, "Plate_Timer", {0, 75}, {360, 100}, {0.5f, 0});
    hud.text_levelTimer = &Label(timerPlate.object(), "Text_LevelTimer", "00:00:00", {0, 0}, {350, 90}, 60.0f);

    Image& speedPlate = HudPlate(c, "Plate_Speed", {0, -95}, {330, 150}, {0.5f, 1});
    speedPlate.raycastTarget = false;  // shows only; a touch there goes to the controls under it
    hud.text_speed = &Label(speedPlate.object(), "Text_Speed", "0", {-40, -12}, {200, 96}, 84.0f);
    Label(speedPlate.object(), "Text_SpeedUnit", "km/h", {-40, 48}, {200, 40}, 32.0f);
    Image& gearPlate = makeImage(speedPlate.object(), "Plate_Gear", kAmber, {105, 0}, {96, 110});
    gearPlate.raycastTarget = false;
    hud.text_gear = &Label(gearPlate.object(), "Text_Gear", "D", {0, 0}, {90, 100}, 72.0f);
}

void HudButtons(engine::SceneObject& c, Screen_GameplayHUD& hud) {
    Button& pause = StyledButton(c, "Button_Pause", "II", {0, 0}, {110, 100}, kHudPanel, 52.0f);
    pause.object().getComponent<Widget>()->setAnchors({1, 0}, {1, 0});
    pause.object().getComponent<Widget>()->setPosition({-85, 75});
    Button& horn = StyledButton(c, "Button_Horn", "Horn", {0, 0}, {160, 100}, kHudPanel, 38.0f);
    horn.object().getComponent<Widget>()->setAnchors({1, 0}, {1, 0});
    horn.object().getComponent<Widget>()->setPosition({-245, 75});
    // The driving view, named on the button; C and the pad's Y do the same.
    Button& view = StyledButton(c, "Button_Camera", "Chase view", {0, 0}, {230, 100}, kHudPanel, 34.0f);
    view.object().getComponent<Widget>()->setAnchors({1, 0}, {1, 0});
    view.object().getComponent<Widget>()->setPosition({-455, 75});
    OnClick(view, hud, &Screen_GameplayHUD::Button_CameraClicked);
    hud.text_cameraView = view.object().getComponentInChildren<Text>();
    OnClick(pause, hud, &Screen_GameplayHUD::Button_PauseClicked);
    hud.button_pause = &pause.object();
    OnClick(horn, hud, &Screen_GameplayHUD::Button_HornClicked);
    hud.audioSource = &hud.object().addComponent<engine::AudioSource>();
    hud.hornSoudClip = GameSounds::For(hud.world()).horn;
}

// The route map in the top right corner, under the pause and horn buttons; shown unless the
// player has hidden it in Settings.
void HudRouteMap(engine::SceneObject& c) {
    Image& mapPlate = HudPlate(c, "RouteMap", {-150, 292}, {250, 250}, {1, 0});
    mapPlate.raycastTarget = false;  // a touch there still reaches the driving controls
    auto& map = mapPlate.object().addComponent<RouteMap>();
    Widget& mapArea = makeWidget(mapPlate.object(), "Sketch_RouteMap", {0, 0}, {236, 236});
    map.sketch = &mapArea.object().addComponent<Sketch>();
    mapPlate.object().setActive(RouteMap::Shown(c.world()));
}

// The route instruction on a panel at the left edge, which the run can slide out and in. It
// starts in view: the instruction is how the player learns the route.
void HudInstruction(engine::SceneObject& c, HudParts& parts) {
    const glm::vec3 shown{310, 220, 0}, hidden{-310, 220, 0};
    Image& panel = HudPlate(c, "Panel_Instruction", {shown.x, shown.y}, {560, 150}, {0, 0});
    makeImage(panel.object(), "Stripe", kAmber, {-274, 0}, {12, 150});
    parts.panel = &panel;
    parts.instruction = &Label(panel.object(), "Text_Instruction", "", {8, 0}, {500, 130}, 36.0f);
    engine::SceneObject& enable = c.world().createObject("MobileEnable", &c);
    enable.transform().position = shown;
    engine::SceneObject& disable = c.world().createObject("MobileDisable", &c);
    disable.transform().position = hidden;
    parts.enable = &enable;
    parts.disable = &disable;
}

// The way to the route point being approached: over it while in view, else at the edge on
// its side. It catches no taps, so the driving controls beneath it still work.
void HudPadPointer(engine::SceneObject& c) {
    Widget& way = makeWidget(c, "PadPointer", {0, 0}, {96, 96});
    auto& pointer = way.object().addComponent<PadPointer>();
    const struct {
        const char* name;
        const char* picture;
        engine::Ref<engine::SceneObject>& face;
    } faces[] = {{"Pointer_Ahead", kPointerDownPicture, pointer.ahead},
                 {"Pointer_Left", kPointerLeftPicture, pointer.left},
                 {"Pointer_Right", kPointerRightPicture, pointer.right}};
    for (const auto& f : faces) {
        Image& shadow =
            Icon(way.object(), std::string(f.name) + "Shadow", f.picture, {0, 0, 0, 0.45f}, {4, 6}, {96, 96});
        Icon(shadow.object(), f.name, f.picture, kGold, {-4, -6}, {96, 96});
        shadow.object().setActive(false);
        f.face.reset(&shadow.object());
    }
}

// Buying fuel, the price sign when the coins fall short, the parking hint and fuel flowing
// into the tank.
void HudFuelAndParking(engine::SceneObject& c, Screen_GameplayHUD& hud, HudParts& parts) {
    // Buying fuel: a bar and its percentage.
    Image& fuel = HudPlate(c, "Panel_Fuel", {0, 215}, {600, 140}, {0.5f, 0});
    makeImage(fuel.object(), "Track", kRow, {0, -22}, {520, 36});
    Image& fuelBar = makeImage(fuel.object(), "FuelProgressBar", kGold, {0, -22}, {520, 36});
    fuelBar.setFillAmount(0.0f);
    parts.fuelText = &Label(fuel.object(), "Text_FuelProgress", "0.00%", {0, 34}, {520, 56}, 40.0f);
    fuel.object().setActive(false);
    parts.fuel = &fuel.object();
    parts.fuelBar = &fuelBar;

    // The price sign that comes up when the coins fall short at a station.
    Image& refused = HudPlate(c, "Sign_FuelPrice", {0, 215}, {420, 100}, {0.5f, 0});
    refused.raycastTarget = false;
    makeImage(refused.object(), "Stripe", kFailRed, {-204, 0}, {12, 100}).raycastTarget = false;
    Icon(refused.object(), "Coin", kCoinPicture, kGold, {120, 0}, {60, 60});
    Label(refused.object(), "Text_FuelPrice", "", {-40, 0}, {300, 90}, 44.0f, kGold);
    refused.object().setActive(false);
    parts.refused = &refused.object();

    // The first time a pad comes near, how parking works; it goes once the gauge has filled.
    Image& parkHint = HudPlate(c, "Hint_Park", {0, -205}, {760, 66}, {0.5f, 1});
    parkHint.raycastTarget = false;
    Label(parkHint.object(), "Text_ParkHint", Screen_GameplayHUD::kParkHintText, {0, 0}, {740, 60}, 36.0f, kGold);
    parkHint.object().setActive(false);
    hud.parkHint = &parkHint.object();

    // Fuel flowing into the tank: from the truck's load (left) along the hose into the tank.
    Image& tank = HudPlate(c, "Panel_FuelTank", {0, 215}, {600, 140}, {0.5f, 0});
    Icon(tank.object(), "Load", kDiscPicture, kAmber, {-225, 0}, {86, 86});
    makeImage(tank.object(), "Hose", kRow, {0, 0}, {300, 30});
    Image& flow = makeImage(tank.object(), "Flow", kGold, {0, 0}, {300, 30});
    Icon(tank.object(), "Tank", kRingPicture, kGold, {225, 0}, {86, 86});
    engine::Ref<Image> flowRef(&flow);
    c.world()
        .tweens()
        .value(0.0f, 1.0f, 1.2f,
               [flowRef](float k) {
                   if (Image* f = flowRef.get()) f->setFillAmount(k);
               })
        .target(&flow.object())
        .loops(-1)
        .realTime();
    tank.object().setActive(false);
    parts.tank = &tank.object();
}

// The drag hint: a fingertip swinging over the steering control until the player has steered.
Image& HudDragHand(engine::SceneObject& c, DrivingPad& pad) {
    Image& hand = Icon(*pad.steerArea.get(), "DragHand", kDiscPicture, {1, 1, 1, 0.8f}, {230, -230}, {90, 90}, {0, 1});
    Icon(hand.object(), "Ring", kRingPicture, kAmber, {0, 0}, {110, 110});
    engine::Ref<engine::SceneObject> handObject(&hand.object());
    c.world()
        .tweens()
        .value(-90.0f, 90.0f, 0.9f,
               [handObject](float x) {
                   if (engine::SceneObject* o = handObject.get()) o->transform().position.x = 230.0f + x;
               })
        .target(&hand.object())
        .ease(engine::Ease::InOutQuad)
        .loops(-1, true)
        .realTime();
    return hand;
}

Screen_GameplayHUD& BuildHud(engine::SceneObject& canvas, GameManager* run) {
    auto& hud = MakeScreen<Screen_GameplayHUD>(canvas, "Screen_GameplayHUD", ZQScreenName::Hud);
    engine::SceneObject& c = Content(hud);
    HudParts parts;

    // The driving controls first, so the plates and panels draw over them.
    Widget& padPanel = makePanel(c, "DrivingControls");
    DrivingPad& pad = DrivingPad::Build(padPanel.object());
    parts.padPanel = &padPanel.object();

    HudReadouts(c, hud);
    HudButtons(c, hud);
    HudRouteMap(c);
    HudInstruction(c, parts);

    // The parking gauge, a ring that fills clockwise while the truck stands on a marker.
    Image& gauge = Icon(c, "Gauge", kRingPicture, kGold, {0, 170}, {230, 230});
    gauge.fillMethod = FillMethod::Radial;
    gauge.setFillAmount(0.0f);
    Icon(gauge.object(), "Track", kRingPicture, {1, 1, 1, 0.18f}, {0, 0}, {230, 230});
    gauge.object().setActive(false);
    parts.gauge = &gauge;
    // The visible twins of the gauge's and the coins' sounds, beside the gauge and under the clock.
    hud.text_gaugeFull = &Label(c, "Text_GaugeFull", "FULL", {0, 170}, {230, 80}, 56.0f, kGold);
    hud.text_gaugeFull->object().setActive(false);
    hud.text_coinCue = &Label(c, "Text_CoinCue", "+COIN", {0, 200}, {260, 60}, 44.0f, kGold);
    hud.text_coinCue->object().getComponent<Widget>()->anchorMin = {0.5f, 0.0f};
    hud.text_coinCue->object().getComponent<Widget>()->anchorMax = {0.5f, 0.0f};
    hud.text_coinCue->object().setActive(false);

    HudPadPointer(c);
    HudFuelAndParking(c, hud, parts);
    parts.hand = &HudDragHand(c, pad);

    if (run) {
        run->pickFillBar = parts.gauge;
        run->dragHand = parts.hand;
        run->text_instructionText = parts.instruction;
        run->image_MobileScreen = parts.panel;
        run->transform_MobileEnable = parts.enable;
        run->transform_MobileDisable = parts.disable;
        run->mobileDrag = parts.padPanel;
        run->fuelPanel = parts.fuel;
        run->text_FuelProgress = parts.fuelText;
        run->fuelProgressBar = parts.fuelBar;
        run->fuelTankPanel = parts.tank;
        run->fuelRefusedSign = parts.refused;
    }
    return hud;
}

// --- win ---

Screen_LevelWin& BuildWin(engine::SceneObject& canvas, const std::string& objectName, ZQScreenName name,
                          std::string title) {
    auto& win = MakeScreen<Screen_LevelWin>(canvas, objectName, name);
    win.text_Title = std::move(title);
    engine::SceneObject& c = Content(win);
    Backdrop(c);
    Image& card = Card(c, "Card", kCardCentre, {1100, 830}, "");
    engine::SceneObject& k = card.object();

    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 200.0f;
        const float size = i == 1 ? 190.0f : 160.0f;
        const float y = i == 1 ? -312.0f : -297.0f;
        Image& slot = Icon(k, "Star" + std::to_string(i + 1), kStarPicture, kStarOff, {x, y}, {size, size});
        Image& fill = Icon(slot.object(), "Fill", kStarPicture, kGold, {0, 0}, {size, size});
        fill.object().transform().scale = {0.4f, 0.4f, 0.4f};
        fill.object().setActive(false);
        win.image_starFill[static_cast<std::size_t>(i)] = &fill;
    }
    Image& badge = makeImage(k, "NewRecord", kGold, {0, -198}, {340, 58});
    badge.raycastTarget = false;
    Label(badge.object(), "Text_NewRecord", "New Record", {0, 0}, {330, 56}, 36.0f, kCard);
    badge.object().setActive(false);
    win.buttonNewRecord = &badge.object();

    win.text_currentLevel = &ValueRow(k, "Row_Level", "Level", {0, -118}, 800);
    win.text_currentTime = &ValueRow(k, "Row_Time", "Time", {0, -37}, 800);
    win.text_bestTime = &ValueRow(k, "Row_BestTime", "Best Time", {0, 44}, 800);
    Text& coins = ValueRow(k, "Row_Coins", "Coins", {0, 125}, 800);
    win.text_coinsGained = &coins;
    // The coin icons pile up beside the amount: five for the win, five more when doubled.
    engine::SceneObject& row = *coins.object().parent();
    for (int i = 0; i < 5; ++i) {
        Image& a = Icon(row, "Coin" + std::to_string(i), kCoinPicture, kGold, {-40.0f + i * 40.0f, 0}, {48, 48});
        a.object().setActive(false);
        win.image_coinsPrefabList.emplace_back(&a);
        Image& b =
            Icon(row, "CoinDouble" + std::to_string(i), kCoinPicture, kGold, {-20.0f + i * 40.0f, -12.0f}, {48, 48});
        b.object().setActive(false);
        win.image_coinsPrefabListDouble.emplace_back(&b);
    }

    Button& twice = StyledButton(k, "Button_DoubleCoins", "", {0, 222}, {560, 88}, kPositive);
    Label(twice.object(), "Text_Times2", "x2", {-200, 0}, {120, 80}, 48.0f, kGold);
    Icon(twice.object(), "Coin", kCoinPicture, kGold, {-70, 0}, {56, 56});
    win.text_coinsDoubled = &Label(twice.object(), "Text_CoinsDoubled", "", {90, 0}, {240, 80}, 48.0f);
    win.buttonDoubleCoins = &twice.object();

    Button& home = StyledButton(k, "Button_Home", "Home", {-350, 340}, {300, 92}, kSecondary);
    Button& restart = StyledButton(k, "Button_Restart", "Restart", {0, 340}, {300, 92}, kSecondary);
    Button& next = StyledButton(k, "Button_NextLevel", "Next", {350, 340}, {300, 92}, kAmber);
    OnClick(home, win, &Screen_LevelWin::Button_HomeClicked);
    OnClick(restart, win, &Screen_LevelWin::Button_RestartClicked);
    OnClick(next, win, &Screen_LevelWin::Button_NextLevelClicked);
    OnClick(twice, win, &Screen_LevelWin::Button_DoubleCoinsClicked);
    return win;
}

// --- revive, level failed, pause ---

Screen_Revive& BuildRevive(engine::SceneObject& canvas) {
    auto& revive = MakeScreen<Screen_Revive>(canvas, "Screen_Revive", ZQScreenName::Revive);
    revive.text_Title = "Revive";
    engine::SceneObject& c = Content(revive);
    Backdrop(c);
    Image& card = Card(c, "Card", kCardCentre, {860, 640}, "", kFailRed);
    engine::SceneObject& k = card.object();
    Button& coins = StyledButton(k, "Button_ReviveFromCurrency", "", {0, -195}, {660, 104}, kAmber);
    Label(coins.object(), "Text_Revive", "Revive", {-140, 0}, {300, 100}, 46.0f);
    Icon(coins.object(), "Coin", kCoinPicture, kGold, {80, 0}, {60, 60});
    revive.button_reviveFromCurrency = &coins.object();
    revive.text_reviveCurrencyCost = &Label(coins.object(), "Text_ReviveCost", "", {200, 0}, {180, 100}, 48.0f);
    // The balance just over the price it is weighed against.
    revive.text_balance = &Label(k, "Text_Balance", "", {0, -279}, {660, 52}, 34.0f, kSoftText);
    Button& video = StyledButton(k, "Button_ReviveFromVideoAd", "Watch Video", {0, -65}, {660, 104}, kPositive, 46.0f);
    Button& restart = StyledButton(k, "Button_Restart", "Restart", {0, 65}, {660, 104}, kSecondary, 44.0f);
    Button& no =
        StyledButton(k, "Button_NoThanks", "No Thanks", {0, 195}, {660, 104}, {0.24f, 0.27f, 0.36f, 1.0f}, 40.0f);
    revive.button_noThanks = &no.object();
    OnClick(coins, revive, &Screen_Revive::Button_ReviveFromCurrencyClicked);
    OnClick(video, revive, &Screen_Revive::Button_ReviveFromVideoAdClicked);
    OnClick(restart, revive, &Screen_Revive::Button_RestartClicked);
    OnClick(no, revive, &Screen_Revive::Button_NoThanksClicked);
    return revive;
}

Screen_LevelFailed& BuildFail(engine::SceneObject& canvas) {
    auto& fail = MakeScreen<Screen_LevelFailed>(canvas, "Screen_LevelFail", ZQScreenName::Lose);
    fail.text_Title = N_("Level Failed");
    engine::SceneObject& c = Content(fail);
    Backdrop(c);
    Image& card = Card(c, "Card", kCardCentre, {900, 660}, "", kFailRed);
    engine::SceneObject& k = card.object();
    fail.text_levelNumber = &ValueRow(k, "Row_Level", "Level", {0, -220}, 740);
    fail.text_currentTime = &ValueRow(k, "Row_Time", "Time", {0, -130}, 740);
    fail.text_bestTime = &ValueRow(k, "Row_BestTime", "Best Time", {0, -40}, 740);
    fail.text_coinsGained = &ValueRow(k, "Row_Coins", "Coins", {0, 50}, 740, "0");
    Button& home = StyledButton(k, "Button_Home", "Home", {-190, 205}, {340, 110}, kSecondary);
    Button& restart = StyledButton(k, "Button_Restart", "Restart", {190, 205}, {340, 110}, kAmber);
    OnClick(home, fail, &Screen_LevelFailed::Button_HomeClicked);
    OnClick(restart, fail, &Screen_LevelFailed::Button_RestartClicked);
    return fail;
}

Screen_Pause& BuildPause(engine::SceneObject& canvas) {
    auto& pause = MakeScreen<Screen_Pause>(canvas, "Screen_Pause", ZQScreenName::Pause);
    pause.text_Title = N_("Paused");
    engine::SceneObject& c = Content(pause);
    Backdrop(c);
    Image& card = Card(c, "Card", kCardCentre, {760, 560}, "");
    engine::SceneObject& k = card.object();
    Button& resume = StyledButton(k, "Button_Resume", "Resume", {0, -130}, {560, 120}, kAmber, 50.0f);
    Button& restart = StyledButton(k, "Button_Restart", "Restart", {0, 20}, {560, 110}, kSecondary, 44.0f);
    Button& home = StyledButton(k, "Button_Home", "Home", {0, 160}, {560, 110}, kSecondary, 44.0f);
    OnClick(resume, pause, &Screen_Pause::Button_ResumeClicked);
    OnClick(restart, pause, &Screen_Pause::Button_RestartClicked);
    OnClick(home, pause, &Screen_Pause::Button_HomeClicked);
    return pause;
}

Screen_AdLoading& BuildAdLoading(engine::SceneObject& canvas) {
    auto& ad = MakeScreen<Screen_AdLoading>(canvas, "Screen_AdLoading", ZQScreenName::AdLoading);
    engine::SceneObject& c = Content(ad);
    // The break takes the whole screen, bars included; the rectangle advert shows over it.
    makeBlocker(c, "Page", {0.04f, 0.05f, 0.09f, 1.0f});
    // The line and the ring stand beside the rectangle, wherever the ad settings put it.
    Widget& beside = makeWidget(c, "Waiting", {0, -100}, {800, 360});
    beside.object().addComponent<KeepClearOfRectangleAdvert>();
    Label(beside.object(), "Text_Advert", "Advertisement", {0, -140}, {800, 80}, 48.0f, kSoftText);
    Icon(beside.object(), "Ring", kRingPicture, kAmber, {0, 80}, {200, 200});
    return ad;
}

}  // namespace

LevelScreens BuildLevelScreens(engine::World& world, const ScreenFramework& ui, GameManager* run) {
    engine::SceneObject& canvas = *ui.screens;
    LevelScreens s;
    s.intro = &BuildIntro(canvas);
    s.hud = &BuildHud(canvas, run);
    s.pause = &BuildPause(canvas);
    s.win = &BuildWin(canvas, "Screen_LevelWin", ZQScreenName::Win, N_("Level Complete"));
    s.fail = &BuildFail(canvas);
    s.revive = &BuildRevive(canvas);
    s.midLevelWin = &BuildWin(canvas, "Screen_MidLevelWin", ZQScreenName::MidLevelWin, N_("Stage Complete"));
    s.adLoading = &BuildAdLoading(canvas);
    // The menus' own rating prompt and settings; a control scheme chosen here reaches the truck at once.
    BuildRatingPrompt(canvas);
    BuildSettingsScreen(canvas, [&world](VehicleControlType type) {
        if (auto* gm = GameManager::Instance(world)) gm->VehicleControls(type);
    });
    // Built switched off: a screen's enable-time work (freezing the game, asking for adverts,
    // storing the drag hint) belongs to its being opened, and the screen manager finds screens
    // that are off and switches on the first one itself.
    for (ZQScreen* screen :
         std::initializer_list<ZQScreen*>{s.intro, s.hud, s.pause, s.win, s.fail, s.revive, s.midLevelWin, s.adLoading})
        screen->object().setActive(false);
    return s;
}

}  // namespace game
