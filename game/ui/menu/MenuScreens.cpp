/*
 * Lays out the menu screens in code and connects their widgets to the classes that run them. Each
 * builder makes a switched-off screen under the canvas, fills its container, stores the widgets
 * the screen must update in its fields, and subscribes the button handlers. Positions count from
 * the centre with y growing downwards, and later siblings are drawn over earlier ones, so the
 * order of creation matters. Some screens are a plain MenuScreen with their logic in a second
 * component on the same object. Level pages and avatar cells are handed over as factories for the
 * screen to call when it needs them.
 */
#include "game/ui/menu/MenuScreens.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/data/Language.h"
#include "game/ui/framework/AdvertRoom.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/menu/GarageTurntable.h"
#include "game/ui/menu/MenuKit.h"
#include "game/ui/menu/Screen_Controls.h"
#include "game/ui/menu/Screen_GameLoader.h"
#include "game/ui/menu/Screen_Garage.h"
#include "game/ui/menu/Screen_LevelSelect.h"
#include "game/ui/menu/Screen_Main.h"
#include "game/ui/menu/Screen_ModeSelect.h"
#include "game/ui/menu/Screen_RatingPopUp.h"
#include "game/ui/menu/Screen_Settings.h"
#include "game/ui/menu/UI_AvatarSelection.h"

#include <string>

namespace game {
namespace {

using namespace menu;
using engine::SceneObject;
namespace ui = engine::ui;

// T has to be MenuScreen or derive from it, because the title is stored in text_Title. The title
// is stored before the object is switched off, ready for the enable that later copies it to the
// top bar.
template <class T>
T& NewScreen(SceneObject& canvas, std::string objectName, ZQScreenName name, std::string title,
             ScreenOptions options = {}) {
    T& screen = MakeScreen<T>(canvas, std::move(objectName), name, options);
    screen.text_Title = std::move(title);
    // Off until the screen manager opens it, so no screen's enable-time work runs as the scene
    // is built.
    screen.object().setActive(false);
    return screen;
}

// Dereferences the container without a test, so it is only for screens that MakeScreen has already
// set up.
SceneObject& Content(ZQScreen& screen) { return *screen.container.get(); }

// A frame of four thin edges around a rectangle of `size` (highlights and the avatar marker).
ui::Widget& Frame(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size, float thickness,
                  glm::vec4 colour) {
    // The edges lie inside the rectangle, each moved in by half its thickness. For the avatar
    // marker, 184 square and 8 thick, the top edge is centred at -92 + 4 = -88. The edges hang
    // under one widget, so moving or hiding that widget takes the whole frame along.
    ui::Widget& w = ui::makeWidget(parent, std::move(name), position, size);
    SceneObject& o = w.object();
    const float t = thickness;
    Box(o, "Top", colour, {0, -size.y * 0.5f + t * 0.5f}, {size.x, t});
    Box(o, "Bottom", colour, {0, size.y * 0.5f - t * 0.5f}, {size.x, t});
    Box(o, "Left", colour, {-size.x * 0.5f + t * 0.5f, 0}, {t, size.y});
    Box(o, "Right", colour, {size.x * 0.5f - t * 0.5f, 0}, {t, size.y});
    return w;
}

// Goes beyond the size cap in MenuButton, so call it after the button is made. The text is found
// through the child named "Label"; a button without one is left unchanged.
void SetLabel(ui::Button& b, const std::string& text, float fontSize) {
    if (SceneObject* l = b.object().findChild("Label"))
        if (auto* t = l->getComponent<ui::Text>()) {
            t->text = text;
            t->fontSize = fontSize;
        }
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// Main menu and loader

Screen_Main& BuildMainScreen(SceneObject& canvas, bool developer) {
    auto& screen =
        NewScreen<Screen_Main>(canvas, "Screen_Main", ZQScreenName::Main, N_("MAIN MENU"), {.firstScreen = true});
    SceneObject& c = Content(screen);
    // Label has already applied the menus' text colour, so a different colour is written to the
    // text it returns.
    Label(c, "Text_Logo", "TANKER HAUL", {0, -250}, {1400, 130}, 96.0f).color = kAccent;
    Label(c, "Text_Tagline", "Load up, drive safe, deliver on time", {0, -165}, {1200, 50}, kBody).color = kSubtleText;

    ui::Button& play = MenuButton(c, "Button_Play", "PLAY", {0, -20}, {560, 150}, kPrimary);
    SetLabel(play, "PLAY", 64.0f);
    OnClick<Screen_Main>(play, screen, &Screen_Main::Button_PlayClicked);
    ui::Button& exit = MenuButton(c, "Button_Exit", "EXIT", {0, 140}, {360, 96}, kDanger);
    OnClick<Screen_Main>(exit, screen, &Screen_Main::ExitButtonClick);
    // Without the developer flag the coin button is not created at all, rather than hidden, so
    // nothing in the scene can reach its handler.
    if (developer) {
        ui::Button& coins = MenuButton(c, "Button_DummyAddCoins", "+100,000 COINS", {620, 140}, {420, 96}, kMuted);
        OnClick<Screen_Main>(coins, screen, &Screen_Main::Button_DummyAddCoins);
    }

    Label(c, "Text_OtherGames", "OUR OTHER GAMES", {0, 260}, {800, 44}, kSmall).color = kSubtleText;
    struct Promo {
        const char* name;
        const char* label;
        void (Screen_Main::*handler)();
        float x;
    };
    // The handlers are member pointers, so one loop can wire three different methods. With centres
    // 340 apart and buttons 300 wide, 40 units stay free between neighbours.
    for (const Promo& p : {Promo{"Button_CrossPromo1", N_("GAME 1"), &Screen_Main::Button_CrossPromo1Clicked, -340},
                           Promo{"Button_CrossPromo2", N_("GAME 2"), &Screen_Main::Button_CrossPromo2Clicked, 0},
                           Promo{"Button_CrossPromo", N_("GAME 3"), &Screen_Main::Button_CrossPromoClicked, 340}}) {
        ui::Button& b = MenuButton(c, p.name, p.label, {p.x, 335}, {300, 84}, kSecondary);
        OnClick<Screen_Main>(b, screen, p.handler);
    }
    return screen;
}

MenuScreen& BuildLoaderScreen(SceneObject& canvas) {
    auto& screen = NewScreen<MenuScreen>(canvas, "Screen_GameLoader", ZQScreenName::Loader, "", {.fullScreen = false});
    // The tap is handled by this component, while the MenuScreen beside it on the same object
    // deals with being shown and hidden. The screen's title is empty, so opening it leaves the top
    // bar's text as it was.
    Screen_GameLoader& loader = screen.object().addComponent<Screen_GameLoader>();
    SceneObject& c = Content(screen);
    // The whole panel is the tap target.
    ui::Button& tap = MenuButton(c, "Button_TapToContinue", "", {0, 0}, {0, 0}, {0.04f, 0.06f, 0.1f, 1.0f});
    // The button was made with size zero and takes the panel's size only here. Its own label is
    // empty and its font size works out as 0 x 0.42 = 0, which is why the visible texts are
    // separate children.
    tap.object().getComponent<ui::Widget>()->stretch();
    Label(tap.object(), "Text_Logo", "TANKER HAUL", {0, -120}, {1400, 140}, 110.0f).color = kAccent;
    Label(tap.object(), "Text_Tagline", "A tanker truck driving game", {0, -20}, {1200, 60}, kSubheading).color =
        kSubtleText;
    Label(tap.object(), "Text_TapToContinue", "TAP TO CONTINUE", {0, 260}, {1000, 70}, kSubheading);
    OnClick<Screen_GameLoader>(tap, loader, &Screen_GameLoader::Button_TapToContinueClicked);
    return screen;
}

// ----------------------------------------------------------------------------------------------
// Mode select

MenuScreen& BuildModeSelectScreen(SceneObject& canvas) {
    auto& screen = NewScreen<MenuScreen>(canvas, "Screen_ModeSelect", ZQScreenName::ModeSelect, N_("SELECT MODE"));
    // The mode logic sits beside the screen on the same object; the handlers below are called on
    // this component, not on the MenuScreen.
    Screen_ModeSelect& modes = screen.object().addComponent<Screen_ModeSelect>();
    SceneObject& c = Content(screen);
    Label(c, "Text_Heading", "CHOOSE A MODE", {0, -330}, {1200, 80}, kHeading);
    struct Mode {
        const char* name;
        const char* title;
        const char* line1;
        const char* line2;
        void (Screen_ModeSelect::*handler)(int);
        glm::vec4 colour;
    };
    // The order of the rows matters: the row number is both the argument given to the handler and
    // the position in hoverImage, so FREE is 0, EASY 1 and HARD 2.
    const Mode all[] = {
        {"Button_FreeMode",
         N_("FREE"),
         N_("A random level,"),
         N_("straight into the cab"),
         &Screen_ModeSelect::Button_FreeModeClicked,
         {0.18f, 0.5f, 0.62f, 1}},
        {"Button_EasyMode",
         N_("EASY"),
         N_("Levels unlock"),
         N_("one after another"),
         &Screen_ModeSelect::Button_EasyModeClicked,
         {0.2f, 0.55f, 0.3f, 1}},
        {"Button_HardMode",
         N_("HARD"),
         N_("Tougher routes,"),
         N_("tighter clocks"),
         &Screen_ModeSelect::Button_HardModeClicked,
         {0.66f, 0.26f, 0.22f, 1}},
    };
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -520, 0 and 520; cards 440 wide leave 80 between them, enough for
        // two highlights that each reach 12 units beyond their card.
        const float x = -520.0f + 520.0f * static_cast<float>(i);
        // The highlight sits behind the card, so it reads as a glowing rim.
        ui::Image& hover = Box(c, std::string("Image_Hover") + all[i].title, kAccent, {x, -20}, {464, 444});
        // Starts hidden, for the mode component to switch on. The list is filled in the same order
        // as the table, so entry i belongs to card i.
        hover.object().setActive(false);
        modes.hoverImage.emplace_back(&hover);
        ui::Button& card = MenuButton(c, all[i].name, "", {x, -20}, {440, 420}, kPanel);
        Box(card.object(), "Stripe", all[i].colour, {0, -150}, {440, 120});
        Label(card.object(), "Text_Mode", all[i].title, {0, -150}, {420, 100}, 72.0f);
        Label(card.object(), "Text_Line1", all[i].line1, {0, 20}, {420, 50}, kBody).color = kSubtleText;
        Label(card.object(), "Text_Line2", all[i].line2, {0, 70}, {420, 50}, kBody).color = kSubtleText;
        const auto handler = all[i].handler;
        // The handler and index are captured by value, because the table and the loop variable are
        // gone by the time the card is tapped.
        OnClick<Screen_ModeSelect>(card, modes, [handler, i](Screen_ModeSelect& m) { (m.*handler)(i); });
    }
    ui::Button& go = MenuButton(c, "Button_ModeSelect", "PLAY", {0, 300}, {460, 120}, kPrimary);
    SetLabel(go, "PLAY", 52.0f);
    // A tap on a card goes to that mode's own handler; this button calls ModeSelect without an
    // index, so the component has to know the chosen mode by then.
    OnClick<Screen_ModeSelect>(go, modes, &Screen_ModeSelect::ModeSelect);
    // The panel can be left with back like the screens around it, also after a pop-up over it
    // (settings hide the back button as they close).
    screen.showsBackButton = true;
    return screen;
}

// ----------------------------------------------------------------------------------------------
// Level select

namespace {

// Shared by the scroll view, its holder, the background and the anchor sum in MakeLevelItem, so a
// change of width moves them together.
constexpr glm::vec2 kLevelViewSize{1640.0f, 400.0f};
// The five buttons of a page span 1680 units between their centres (420 apart, from -635); the
// page is drawn at this scale so a full row fits the view with room to spare.
constexpr float kPageScale = 0.78f;
// A row of five takes (1680 + 300) x 0.78 = 1544.4 units of the view's 1640. Larger buttons or a
// larger page scale have to stay within that.
constexpr glm::vec2 kLevelButtonSize{300.0f, 300.0f};

SceneObject& MakeLevelPage(SceneObject& content) {
    ui::Widget& page = ui::makePanel(content, "Page");
    // Scaling the page shrinks the buttons and the distances between them together, so the screen
    // can place items in unscaled units. Depth stays at 1.
    page.object().transform().scale = glm::vec3(kPageScale, kPageScale, 1.0f);
    return page.object();
}

SceneObject& MakeLevelItem(SceneObject& page) {
    ui::Button& b = MenuButton(page, "LevelItem", "", {0, 0}, kLevelButtonSize, kPanel);
    // The row's centre (205 right of the page's middle) sits in the middle of the view.
    ui::Widget& w = *b.object().getComponent<ui::Widget>();
    // 205 / 1640 is 0.125, so the anchor moves from 0.5 to 0.375. On a page as wide as the view
    // that is 205 units to the left, which cancels the row's offset. The shift is in page units,
    // so it holds at any page scale.
    const float anchorX = 0.5f - 205.0f / kLevelViewSize.x;
    w.setAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
    SceneObject& o = b.object();
    Box(o, "Rim", kPanelEdge, {0, -140}, {300, 20});
    ui::Text& number = Label(o, "Text_LevelNumber", "", {0, -30}, {280, 150}, 110.0f);
    number.color = kText;
    // The handler receives only the full stars, from left to right; the empty slots are not in its
    // list.
    auto& stars = o.addComponent<StarHandler>();
    for (int i = 0; i < 3; ++i) {
        const float x = -84.0f + 84.0f * static_cast<float>(i);
        // The empty slot stays in view, and the full star lies at the same place above it. Showing
        // a star is therefore just switching the full picture on. The centres are 84 apart and the
        // pictures 74 wide.
        Picture(o, "Image_StarSlot" + std::to_string(i), kStarEmpty, {x, 95}, {74, 74});
        ui::Image& star = Picture(o, "Image_Star" + std::to_string(i), kStarFull, {x, 95}, {74, 74});
        star.object().setActive(false);
        stars.image_showingStars.emplace_back(&star);
    }
    // Locked: the whole button dimmed, and a padlock in its corner; the number still reads.
    ui::Image& lock = Box(o, "Image_Lock", {0.03f, 0.04f, 0.07f, 0.55f}, {0, 0}, kLevelButtonSize);
    Picture(lock.object(), "Image_Padlock", kLock, {105, -105}, {76, 76});
    // Made after the lock's dimming sheet, so the warning is drawn over it at full strength. It
    // starts hidden, unlike the lock, which starts in view.
    ui::Text& unavailable = Label(o, "Text_Unavailable", "UNAVAILABLE", {0, 100}, {290, 50}, kSmall);
    unavailable.color = kDanger;
    unavailable.object().setActive(false);
    return o;
}

SceneObject& MakeLevelScrollView(SceneObject& parent) {
    // Has the size of its holder and is centred in it, so the view fills the holder exactly.
    ui::ScrollSnap& snap = ui::makeScrollSnap(parent, "LevelScrollView", {0, 0}, kLevelViewSize);
    return snap.object();
}

}  // namespace

Screen_LevelSelect& BuildLevelSelectScreen(SceneObject& canvas) {
    auto& screen =
        NewScreen<Screen_LevelSelect>(canvas, "Screen_LevelSelect", ZQScreenName::LevelSelect, N_("SELECT LEVEL"));
    SceneObject& c = Content(screen);
    // Reaches 20 units beyond the view on each side, and is made first so that the levels are
    // drawn over it.
    screen.image_bg =
        &Box(c, "Image_Background", {0.08f, 0.11f, 0.18f, 0.9f}, {0, 0}, kLevelViewSize + glm::vec2(40, 40));
    screen.scrollParent = &ui::makeWidget(c, "ScrollHolder", {0, 0}, kLevelViewSize).object();
    // These three are functions, not finished objects: the screen calls them when it builds its
    // levels. Until then scrollView() may have nothing to answer, which the page buttons and the
    // page line allow for.
    screen.levelPageItem = MakeLevelPage;
    screen.levelItem = MakeLevelItem;
    screen.scrollSnapPrefab = MakeLevelScrollView;
    screen.text_levelsCategory = &Label(c, "Text_LevelsCategory", "", {0, -345}, {1200, 80}, kHeading);
    screen.text_unlockedLevel = &Label(c, "Text_UnlockedLevel", "", {0, -278}, {800, 50}, kBody);
    screen.text_unlockedLevel->color = kSubtleText;

    ui::Text& pageText = Label(c, "Text_Page", "", {0, 272}, {400, 40}, kSmall);
    pageText.color = kSubtleText;
    engine::Ref<ui::Text> pageRef(&pageText);
    ui::Button& previous = MenuButton(c, "Button_PreviousPage", "<", {-880, 0}, {80, 160}, kSecondary);
    ui::Button& next = MenuButton(c, "Button_NextPage", ">", {880, 0}, {80, 160}, kSecondary);
    SetLabel(previous, "<", 60.0f);
    SetLabel(next, ">", 60.0f);
    // Makes the handler for one direction. The scroll view is looked up at the tap instead of
    // being captured, because it is not there yet when the button is wired. Keeping the page
    // within range is left to goToPage.
    auto turn = [](int step) {
        return [step](Screen_LevelSelect& s) {
            if (ui::ScrollSnap* snap = s.scrollView()) snap->goToPage(snap->currentPage() + step);
        };
    };
    OnClick<Screen_LevelSelect>(previous, screen, turn(-1));
    OnClick<Screen_LevelSelect>(next, screen, turn(1));
    // The page line follows the view, whichever way it was turned.
    struct PageLine : engine::Component {
        engine::Ref<Screen_LevelSelect> screen;
        engine::Ref<ui::Text> text;
        // Polls the view instead of listening for page changes, so swipes and buttons are both
        // covered. If the screen, the text or the scroll view is absent, the line keeps its last
        // text.
        void onUpdate() override {
            Screen_LevelSelect* s = screen.get();
            ui::Text* t = text.get();
            ui::ScrollSnap* snap = s ? s->scrollView() : nullptr;
            if (!t || !snap) return;
            // Pages count from 0 inside and from 1 on screen, so page 0 of 3 reads as 1 / 3. The
            // sentence is filled in again at each update.
            t->text = Fill(world(), N_("PAGE %s / %s"),
                           {std::to_string(snap->currentPage() + 1), std::to_string(snap->pageCount())});
        }
    };
    auto& line = pageText.object().addComponent<PageLine>();
    // The references are set after the component is added; until then they are empty and an update
    // would return early.
    line.screen.reset(&screen);
    line.text = pageRef;

    ui::Button& go = MenuButton(c, "Button_PlayNextLevel", "LET'S GO", {0, 360}, {460, 110}, kPrimary);
    SetLabel(go, "LET'S GO", 48.0f);
    OnClick<Screen_LevelSelect>(go, screen, &Screen_LevelSelect::Button_LetsGoClicked);
    return screen;
}

// ----------------------------------------------------------------------------------------------
// Garage

Screen_Garage& BuildGarageScreen(SceneObject& canvas, const std::vector<SceneObject*>& displayModels,
                                 SceneObject* showcase, SceneObject* background) {
    auto& screen = NewScreen<Screen_Garage>(canvas, "Screen_Garage", ZQScreenName::Garage, N_("GARAGE"));
    // Keeps the order of displayModels, so an index into garageVehicles means the same vehicle as
    // in the caller's list.
    for (SceneObject* m : displayModels) screen.garageVehicles.emplace_back(m);
    screen.bgImage.reset(background);
    SceneObject& c = Content(screen);

    // Dragging across the showcase turns it; the arrows and the card lie above the drag area.
    ui::Image& dragArea = ui::makeImage(c, "ShowcaseDragArea", {0, 0, 0, 0}, {-330, 0}, {1000, 760});
    // The area comes from makeImage and not from Box, because Box switches pointer catching off
    // and the drag needs it. It covers x from -830 to 170 and so runs 20 units under each arrow;
    // the arrows are made later and lie on top.
    auto& turntable = dragArea.object().addComponent<GarageTurntable>();
    turntable.target.reset(showcase);
    Label(c, "Text_DragHint", "Drag to turn the truck", {-330, 330}, {700, 44}, kSmall).color = kSubtleText;

    ui::Button& left = MenuButton(c, "Button_Left", "<", {-860, 0}, {100, 180}, kSecondary);
    ui::Button& right = MenuButton(c, "Button_Right", ">", {200, 0}, {100, 180}, kSecondary);
    SetLabel(left, "<", 72.0f);
    SetLabel(right, ">", 72.0f);
    OnClick<Screen_Garage>(left, screen, &Screen_Garage::Button_LeftClicked);
    OnClick<Screen_Garage>(right, screen, &Screen_Garage::Button_RightClicked);

    // Card answers the inner panel, so the positions below count from the middle of the panel, not
    // of the screen.
    SceneObject& card = Card(c, "Card_Vehicle", {590, -10}, {640, 720});
    screen.vehicleName = &Label(card, "Text_VehicleName", "", {0, -300}, {600, 70}, 52.0f);
    screen.vehicleCategory = &Label(card, "Text_VehicleCategory", "", {0, -240}, {600, 44}, kBody);
    screen.vehicleCategory->color = kAccent;
    struct Bar {
        const char* name;
        const char* label;
        engine::Ref<ui::Image> Screen_Garage::*field;
    };
    // Each row names the screen's field that is to receive its fill image. The row labelled BRAKES
    // goes into nosFillBar, so that is the field to look for when the brake bar changes.
    const Bar bars[] = {{"Image_SpeedFill", N_("TOP SPEED"), &Screen_Garage::speedFillBar},
                        {"Image_AccelFill", N_("ACCELERATION"), &Screen_Garage::accelFillBar},
                        {"Image_HandlingFill", N_("HANDLING"), &Screen_Garage::handlingFillBar},
                        {"Image_BrakeFill", N_("BRAKES"), &Screen_Garage::nosFillBar}};
    for (int i = 0; i < 4; ++i) {
        // The rows fall at -150, -68, 14 and 96, which leaves 94 units down to the price row at
        // 190.
        const float y = -150.0f + 82.0f * static_cast<float>(i);
        ui::Text& label =
            Label(card, std::string("Text_") + bars[i].label, bars[i].label, {-285, y}, {260, 40}, kSmall);
        label.alignment = ui::TextAlign::Left;
        // With the pivot at the left edge, x = -285 is where the label begins, not its centre.
        // Longer words then grow to the right and the labels stay in one column.
        label.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
        Box(card, std::string(bars[i].name) + "Track", {0.05f, 0.07f, 0.12f, 1}, {120, y}, {300, 26});
        // Has the same rectangle as the track and is made after it, so the track shows only where
        // the fill does not cover it.
        ui::Image& fill = Box(card, bars[i].name, kAccent, {120, y}, {300, 26});
        screen.*(bars[i].field) = &fill;
    }
    ui::Text& priceLabel = Label(card, "Text_Price", "PRICE", {-285, 190}, {260, 40}, kSmall);
    priceLabel.alignment = ui::TextAlign::Left;
    priceLabel.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
    // The coin, then room for a price of up to six digits, then the LOCKED badge at the card's
    // right edge: the three never meet.
    CoinPicture(card, "Image_PriceCoin", {-115, 190}, {56, 56});
    // The price box runs from -80 to 120. The coin ends at -115 + 28 = -87 and the badge begins at
    // 245 - 65 = 180, so a wider price has 60 units to spare before it touches the badge.
    screen.vehiclePriceText = &Label(card, "Text_VehiclePrice", "", {-80, 190}, kPriceBox, kSubheading);
    screen.vehiclePriceText->alignment = ui::TextAlign::Left;
    screen.vehiclePriceText->object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
    screen.vehiclePriceText->color = kAccent;

    ui::Image& lock = Box(card, "Image_Lock", kDanger, {245, 190}, {130, 48});
    Label(lock.object(), "Text_Locked", "LOCKED", {0, 0}, {130, 48}, 26.0f);
    // The field holds the badge's box, and the word LOCKED is its child, so hiding the box's
    // object hides both.
    screen.lockSprite = &lock;

    // BUY, SELECT and the SELECTED mark share one rectangle, so the screen has to show one of them
    // at a time. If more than one were active, the mark would cover the two buttons, as it is made
    // last.
    ui::Button& buy = MenuButton(card, "Button_BuyVehicle", "BUY", {0, 290}, {520, 100}, kPrimary);
    screen.buyButton = &buy;
    OnClick<Screen_Garage>(buy, screen, &Screen_Garage::Button_BuyVehicleClicked);
    ui::Button& select = MenuButton(card, "Button_Select", "SELECT", {0, 290}, {520, 100}, kSecondary);
    screen.selectButton = &select.object();
    OnClick<Screen_Garage>(select, screen, &Screen_Garage::Button_SelectClicked);
    ui::Image& selected = Box(card, "Image_Selected", {0.1f, 0.3f, 0.18f, 1}, {0, 290}, {520, 100});
    Label(selected.object(), "Text_Selected", "SELECTED", {0, 0}, {520, 100}, kSubheading).color = {0.6f, 1.0f, 0.7f,
                                                                                                    1};
    screen.selectedMark = &selected.object();

    ui::Button& next = MenuButton(c, "Button_Next", "CONTINUE", {590, 420}, {640, 110}, kPrimary);
    SetLabel(next, "CONTINUE", 48.0f);
    // The screen is opened through the world found at the tap, so this button needs no method of
    // its own in Screen_Garage.
    OnClick<Screen_Garage>(next, screen, [](Screen_Garage& s) { OpenMenuScreen(s.world(), ZQScreenName::ModeSelect); });
    return screen;
}

// ----------------------------------------------------------------------------------------------
// Avatar selection

namespace {

// Sets both the cell and the marker around it, so the two keep fitting when it changes.
constexpr float kAvatarCell = 160.0f;

SceneObject& MakeAvatarCell(SceneObject& grid, UI_AvatarSelection& selection) {
    ui::Button& b = MenuButton(grid, "AvatarCell", "", {0, 0}, {kAvatarCell, kAvatarCell}, {1, 1, 1, 1});
    SceneObject& o = b.object();
    // The watch and the price badge lie at the same spot, and so do the coin and the gem inside
    // the price badge. A new cell has them all active; whoever fills the cell has to hide those
    // that do not apply.
    ui::Image& watch = Box(o, "Image_Watch", {0.45f, 0.2f, 0.7f, 1}, {0, 62}, {120, 40});
    Picture(watch.object(), "Image_WatchIcon", kWatch, {-36, 0}, {34, 34});
    Label(watch.object(), "Text_Watch", "AD", {18, 0}, {60, 36}, 26.0f);
    ui::Image& buy = Box(o, "Image_Buy", {0.05f, 0.07f, 0.12f, 0.9f}, {0, 62}, {150, 40});
    Label(buy.object(), "Text_Cost", "", {18, 0}, {104, 36}, 26.0f).color = kAccent;
    CoinPicture(buy.object(), "Image_Coins", {-52, 0}, {32, 32});
    Picture(buy.object(), "Image_Gem", kGem, {-52, 0}, {32, 32});
    // The click needs to know which cell was tapped, so it is subscribed by hand with references
    // to both objects. A tap does nothing if either is gone, or if the selection's object is
    // already marked as destroyed.
    engine::Ref<UI_AvatarSelection> ref(&selection);
    engine::Ref<SceneObject> cell(&o);
    b.onClick.subscribe([ref, cell] {
        UI_AvatarSelection* s = ref.get();
        SceneObject* c = cell.get();
        if (s && c && !s->object().destroyed()) s->SelectAvatar(c);
    });
    return o;
}

}  // namespace

UI_AvatarSelection& BuildAvatarScreen(SceneObject& canvas) {
    auto& screen =
        NewScreen<MenuScreen>(canvas, "Screen_Avatar", ZQScreenName::Avatar, N_("AVATARS"), {.fullScreen = false});
    SceneObject& card = PopupCard(Content(screen), {1680, 720});
    Label(card, "Text_Heading", "CHOOSE YOUR AVATAR", {0, -300}, {1200, 80}, kHeading);
    ui::Widget& grid = ui::makeWidget(card, "AvatarGrid", {0, 10}, {1560, 440});
    auto& selection = screen.object().addComponent<UI_AvatarSelection>();
    // The grid starts empty; the cells are made later through itemAvatar with this object as their
    // parent.
    selection.gridContainer = &grid.object();
    // The frame is 184 square around a 160 cell: 12 units beyond it on each side, of which 8 are
    // the edge and 4 a gap. It belongs to the card and not to the grid, so it is not counted among
    // the cells.
    ui::Widget& marker = Frame(card, "Image_Selected", {0, 0}, {kAvatarCell + 24, kAvatarCell + 24}, 8.0f, kAccent);
    marker.object().setActive(false);
    selection.imageSelected = &marker.object();
    UI_AvatarSelection* self = &selection;
    // The function is stored in the very component it points to, so the plain pointer lasts as
    // long as that copy does. The written return type matters: a deduced one would drop the
    // reference and try to return the cell by value.
    selection.itemAvatar = [self](SceneObject& g) -> SceneObject& { return MakeAvatarCell(g, *self); };
    ui::Button& close = MenuButton(card, "Button_Close", "CLOSE", {0, 290}, {360, 90}, kSecondary);
    OnClick<UI_AvatarSelection>(close, selection, &UI_AvatarSelection::Button_Back);
    return selection;
}

// ----------------------------------------------------------------------------------------------
// Settings

namespace {

// A settings switch: a button showing ON (the primary colour) or OFF (muted) as its two pictures,
// named Button_<name>, Image_<name>On and Image_<name>Off.
struct OnOffSwitch {
    // Plain pointers to widgets that the scene owns; they serve to pass the three parts to the
    // caller, which stores them in the screen's references.
    ui::Button* button = nullptr;
    ui::Image* on = nullptr;
    ui::Image* off = nullptr;
};

OnOffSwitch MakeOnOffSwitch(SceneObject& card, const std::string& name, glm::vec2 at) {
    OnOffSwitch made;
    made.button = &MenuButton(card, "Button_" + name, "", at, {240, 80}, kPanelEdge);
    // Both pictures cover the whole button but catch no pointers, so the tap still reaches the
    // button beneath. OFF is made second and hides ON while both are active, so the screen has to
    // switch one of them off to show its state.
    made.on = &Box(made.button->object(), "Image_" + name + "On", kPrimary, {0, 0}, {240, 80});
    Label(made.on->object(), "Text_On", "ON", {0, 0}, {240, 80}, kSubheading);
    made.off = &Box(made.button->object(), "Image_" + name + "Off", kMuted, {0, 0}, {240, 80});
    Label(made.off->object(), "Text_Off", "OFF", {0, 0}, {240, 80}, kSubheading);
    return made;
}

// The language's own name on a button that steps to the next one.
void MakeLanguageButton(SceneObject& card, Screen_Settings& screen, glm::vec2 at, glm::vec2 size) {
    ui::Button& language = MenuButton(card, "Button_Language", "", at, size, kSecondary);
    // The button is made without text, and the screen writes the language's name through this
    // reference. If there is no label, the reference stays unset.
    if (SceneObject* label = language.object().findChild("Label"))
        screen.text_Language = label->getComponent<ui::Text>();
    OnClick<Screen_Settings>(language, screen, &Screen_Settings::Button_LanguageClicked);
}

// The interface scale (minus, the percentage, plus) and the colour-blind switch, on one row.
void AccessibilityRow(SceneObject& card, Screen_Settings& screen, float y) {
    ui::Text& scaleLabel = Label(card, "Text_UiScale", "UI SCALE", {-640, y}, {300, 60}, kBody);
    ui::Text& blindLabel = Label(card, "Text_ColourBlind", "COLOUR-BLIND", {60, y}, {300, 60}, kBody);
    // Both labels get the same left-edge pivot, so -640 and 60 are where their boxes begin. The
    // second box ends at 360, exactly where the 240-wide switch centred on 480 starts.
    for (ui::Text* t : {&scaleLabel, &blindLabel}) {
        t->alignment = ui::TextAlign::Left;
        t->object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
        t->color = kSubtleText;
    }
    ui::Button& minus = MenuButton(card, "Button_UiScaleMinus", "-", {-240, y}, {80, 80}, kSecondary);
    screen.text_UiScalePercent = &Label(card, "Text_UiScalePercent", "", {-120, y}, {150, 60}, kBody);
    ui::Button& plus = MenuButton(card, "Button_UiScalePlus", "+", {0, y}, {80, 80}, kSecondary);
    // The argument is a direction, -1 or 1, and not an amount; the size of a step is decided by
    // the screen.
    OnClick<Screen_Settings>(minus, screen, [](Screen_Settings& s) { s.Button_UiScaleClicked(-1); });
    OnClick<Screen_Settings>(plus, screen, [](Screen_Settings& s) { s.Button_UiScaleClicked(1); });
    const OnOffSwitch blind = MakeOnOffSwitch(card, "ColourBlind", {480, y});
    screen.image_colourBlindOn = blind.on;
    screen.image_colourBlindOff = blind.off;
    // One handler serves both states, so it has to work out the present one for itself.
    OnClick<Screen_Settings>(*blind.button, screen, &Screen_Settings::Button_ColourBlindClicked);
}

// The ghost of the level's best run: on or off, like the route map.
void AddGhostSwitch(SceneObject& card, Screen_Settings& screen, float y) {
    // Shares its row with the language button, which ends at -140 + 160 = 20, and uses the same
    // columns as the colour-blind switch above.
    ui::Text& label = Label(card, "Text_Ghost", "GHOST", {60, y}, {300, 60}, kBody);
    label.alignment = ui::TextAlign::Left;
    label.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
    label.color = kSubtleText;
    const OnOffSwitch ghost = MakeOnOffSwitch(card, "Ghost", {480, y});
    screen.image_ghostOn = ghost.on;
    screen.image_ghostOff = ghost.off;
    OnClick<Screen_Settings>(*ghost.button, screen, &Screen_Settings::Button_GhostClicked);
}

// The card's last row: the privacy policy, the key screen and Close.
void SettingsButtons(SceneObject& card, Screen_Settings& screen, float y) {
    // Three buttons 400 wide at centres 440 apart leave gaps of 40 and run from -640, the left
    // edge of the row labels, to 640.
    ui::Button& privacy = MenuButton(card, "Button_Privacy", "PRIVACY POLICY", {-440, y}, {400, 90}, kMuted);
    OnClick<Screen_Settings>(privacy, screen, &Screen_Settings::Button_PrivacyClicked);
    ui::Button& keys = MenuButton(card, "Button_Controls", "KEYS", {0, y}, {400, 90}, kSecondary);
    OnClick<Screen_Settings>(keys, screen, &Screen_Settings::Button_ControlsClicked);
    ui::Button& close = MenuButton(card, "Button_Close", "CLOSE", {440, y}, {400, 90}, kPrimary);
    OnClick<Screen_Settings>(close, screen, &Screen_Settings::Button_CloseClicked);
}

}  // namespace

Screen_Settings& BuildSettingsScreen(SceneObject& canvas, std::function<void(VehicleControlType)> controlsChanged) {
    auto& screen = NewScreen<Screen_Settings>(canvas, "Screen_Settings", ZQScreenName::Settings, "SETTINGS",
                                              {.fullScreen = false});
    // Moved in before any control is wired, so the callback is in place by the time a handler can
    // run.
    screen.controlsChanged = std::move(controlsChanged);
    screen.sprite_soundOn = kSoundOn;
    screen.sprite_soundOff = kSoundOff;
    SceneObject& card = PopupCard(Content(screen), {1400, 980});
    // The rectangle advert shows with this screen: the card moves aside and shrinks to keep every
    // control uncovered.
    card.parent()->addComponent<KeepClearOfRectangleAdvert>();
    Label(card, "Text_Heading", "SETTINGS", {0, -400}, {1000, 80}, kHeading);

    // Holds the card by reference, which is enough because it is called only while this function
    // runs. It must not be stored in a click handler.
    auto rowLabel = [&card](const std::string& name, const std::string& text, float y) {
        ui::Text& t = Label(card, name, text, {-640, y}, {300, 60}, kBody);
        t.alignment = ui::TextAlign::Left;
        t.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
        t.color = kSubtleText;
    };
    // A tenth of the slider's range of 0 to 1, so ten taps lead from silence to full volume. Minus
    // and plus receive the same positive step; the direction lies in the method called.
    constexpr float kStep = 0.1f;
    struct Volume {
        const char* row;
        const char* label;
        float y;
        engine::Ref<ui::Slider> Screen_Settings::*slider;
        engine::Ref<ui::Image> Screen_Settings::*fill;
        engine::Ref<ui::Text> Screen_Settings::*percent;
        void (Screen_Settings::*minus)(float);
        void (Screen_Settings::*plus)(float);
        void (Screen_Settings::*changed)();
    };
    // Sound and music differ only in the members named here. Each row has to name members of one
    // kind throughout, or a slider would drive the other volume.
    const Volume volumes[] = {
        {"Sound", N_("SOUND"), -300, &Screen_Settings::soundSlider, &Screen_Settings::imageSoundProgress,
         &Screen_Settings::text_SoundProgressPercent, &Screen_Settings::Button_SoundClicked_Negtive,
         &Screen_Settings::Button_SoundClicked_Plus, &Screen_Settings::SetValueOfSound},
        {"Music", N_("MUSIC"), -200, &Screen_Settings::musicSlider, &Screen_Settings::imageMusicProgress,
         &Screen_Settings::text_MusicProgressPercent, &Screen_Settings::Button_MusicClicked_Negtive,
         &Screen_Settings::Button_MusicClicked_Plus, &Screen_Settings::SetValueOfMusic},
    };
    for (const Volume& v : volumes) {
        rowLabel(std::string("Text_") + v.row, v.label, v.y);
        ui::Button& minus =
            MenuButton(card, std::string("Button_") + v.row + "Minus", "-", {-240, v.y}, {80, 80}, kSecondary);
        // Starts at 1 in a range of 0 to 1. The change handler is subscribed further down, so
        // making the slider does not yet call the screen. It runs from -170 to 350, between minus,
        // which ends at -200, and plus, which begins at 380.
        ui::Slider& slider =
            ui::makeSlider(card, std::string("Slider_") + v.row, {90, v.y}, {520, 36}, 0.0f, 1.0f, 1.0f);
        slider.fill->color = kAccent;
        ui::Button& plus =
            MenuButton(card, std::string("Button_") + v.row + "Plus", "+", {420, v.y}, {80, 80}, kSecondary);
        ui::Text& percent = Label(card, std::string("Text_") + v.row + "Percent", "", {560, v.y}, {150, 60}, kBody);
        screen.*(v.slider) = &slider;
        // The same image that the slider owns as its fill, handed to the screen so that it can
        // reach it directly; no second bar is drawn.
        screen.*(v.fill) = slider.fill;
        screen.*(v.percent) = &percent;
        // Copied out of the table, because the lambdas outlive it: volumes is gone once the
        // builder returns.
        const auto minusHandler = v.minus, plusHandler = v.plus;
        OnClick<Screen_Settings>(minus, screen, [minusHandler](Screen_Settings& s) { (s.*minusHandler)(kStep); });
        OnClick<Screen_Settings>(plus, screen, [plusHandler](Screen_Settings& s) { (s.*plusHandler)(kStep); });
        engine::Ref<Screen_Settings> ref(&screen);
        const auto changed = v.changed;
        // The new value is dropped and the screen's method takes no argument, so it has to read
        // the value from its own slider. The reference is tested first, in case the slider reports
        // a change after the screen is gone.
        slider.onValueChanged.subscribe([ref, changed](float) {
            if (Screen_Settings* s = ref.get()) (s->*changed)();
        });
    }
    // Only the sound row has this picture. Despite the field's name it is not a button: it comes
    // from Picture and catches no taps.
    screen.button_sound = &Picture(card, "Image_SoundIndicator", kSoundOn, {-360, -300}, {64, 64});

    rowLabel("Text_Vibration", N_("VIBRATION"), -100);
    const OnOffSwitch vibration = MakeOnOffSwitch(card, "Vibration", {-120, -100});
    screen.image_vibrationOn = vibration.on;
    screen.image_vibrationOff = vibration.off;
    // The screen has a separate method for each picture, so the tap calls the one that belongs to
    // the picture in view. activeSelf reads the picture's own switch, whatever its parents' state.
    // Without an ON picture the tap counts as one on OFF.
    OnClick<Screen_Settings>(*vibration.button, screen, [](Screen_Settings& s) {
        // Either picture is the same switch.
        if (ui::Image* on = s.image_vibrationOn.get(); on && on->object().activeSelf())
            s.Button_VibrationOnClicked();
        else
            s.Button_VibrationOffClicked();
    });

    // The HUD's route map, beside vibration: on or off, like it.
    ui::Text& mapLabel = Label(card, "Text_RouteMap", "ROUTE MAP", {60, -100}, {300, 60}, kBody);
    mapLabel.alignment = ui::TextAlign::Left;
    mapLabel.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
    mapLabel.color = kSubtleText;
    const OnOffSwitch map = MakeOnOffSwitch(card, "RouteMap", {480, -100});
    screen.image_routeMapOn = map.on;
    screen.image_routeMapOff = map.off;
    // Unlike vibration, this switch calls a single method whichever picture is in view.
    OnClick<Screen_Settings>(*map.button, screen, &Screen_Settings::Button_RouteMapClicked);

    struct Choice {
        const char* name;
        const char* label;
    };
    // Builds a row of exactly three options, a count fixed by the array type. The outer lambda
    // captures by reference because it runs only here; the click handlers inside it take copies.
    auto choiceRow = [&](const std::string& row, const std::string& label, float y, const Choice(&choices)[3],
                         std::vector<engine::Ref<SceneObject>>& highlighters, void (Screen_Settings::*handler)(int)) {
        rowLabel("Text_" + row, label, y);
        for (int i = 0; i < 3; ++i) {
            // The columns fall at -120, 180 and 480, the last in line with the switches of the
            // other rows.
            const float x = -120.0f + 300.0f * static_cast<float>(i);
            ui::Image& glow = Box(card, std::string("Image_Highlight") + choices[i].name, kAccent, {x, y}, {276, 96});
            // The glow is 276 x 96 behind a 260 x 80 button, so 8 units show on each side once the
            // screen switches it on.
            glow.object().setActive(false);
            highlighters.emplace_back(&glow.object());
            ui::Button& b = MenuButton(card, std::string("Button_") + choices[i].name, choices[i].label, {x, y},
                                       {260, 80}, kSecondary);
            // Handlers count from 1 while the highlighters count from 0. TILT, for example, is
            // choice 3 and its glow is controlHighlighters[2].
            const int index = i + 1;
            OnClick<Screen_Settings>(b, screen, [handler, index](Screen_Settings& s) { (s.*handler)(index); });
        }
    };
    const Choice controls[3] = {
        {"ControlsButtons", N_("BUTTONS")}, {"ControlsSteering", N_("STEERING")}, {"ControlsTilt", N_("TILT")}};
    const Choice quality[3] = {{"QualityLow", N_("LOW")}, {"QualityMedium", N_("MEDIUM")}, {"QualityHigh", N_("HIGH")}};
    choiceRow("Controls", N_("CONTROLS"), 0, controls, screen.controlHighlighters,
              &Screen_Settings::Button_VehicleControlsClicked);
    choiceRow("Graphics", N_("GRAPHICS"), 100, quality, screen.graphicsHighlighters,
              &Screen_Settings::Button_GameGraphicsQualityClicked);

    // Rows are 100 units apart from -300 to 300. The buttons at 410 reach down to 455, inside the
    // card's half height of 490, so there is no room for one more row at this spacing.
    AccessibilityRow(card, screen, 200);
    rowLabel("Text_Language", N_("LANGUAGE"), 300);
    MakeLanguageButton(card, screen, {-140, 300}, {320, 80});
    AddGhostSwitch(card, screen, 300);

    SettingsButtons(card, screen, 410);
    // The screen with the keys is built along with the settings, so a caller that builds the
    // settings must not build it again.
    BuildControlsScreen(canvas);
    return screen;
}

// ----------------------------------------------------------------------------------------------
// Rating prompt

Screen_RatingPopUp& BuildRatingPrompt(SceneObject& canvas) {
    auto& screen = NewScreen<Screen_RatingPopUp>(canvas, "Screen_RatingPopUp", ZQScreenName::RatingPopUp, "",
                                                 {.fullScreen = false});
    // The names of both pictures are kept by the screen, so that it can change a star by giving
    // its image the other name.
    screen.starEmpty = kStarEmpty;
    screen.starFull = kStarFull;
    SceneObject& card = PopupCard(Content(screen), {1100, 620});
    Label(card, "Text_Heading", "ENJOYING TANKER HAUL?", {0, -230}, {1000, 80}, kHeading);
    Label(card, "Text_Message", "Tap the stars to rate the game", {0, -150}, {1000, 50}, kBody).color = kSubtleText;
    for (int i = 0; i < 5; ++i) {
        // The centres run from -320 to 320 in steps of 160, leaving 20 units between buttons 140
        // wide.
        const float x = -320.0f + 160.0f * static_cast<float>(i);
        // The button is fully transparent and serves as the tap area; what the player sees is the
        // star picture on it, which lets taps through.
        ui::Button& b = MenuButton(card, "Button_Star" + std::to_string(i + 1), "", {x, 0}, {140, 140}, {0, 0, 0, 0});
        ui::Image& star = Picture(b.object(), "Image_Star", kStarEmpty, {0, 0}, {130, 130});
        screen.stars.emplace_back(&star);
        // Stars are numbered from 1 for the handler but stored from 0, so a tap on the third star
        // passes 3 and its picture is stars[2].
        const int number = i + 1;
        OnClick<Screen_RatingPopUp>(b, screen, [number](Screen_RatingPopUp& s) { s.Button_StarClicked(number); });
    }
    ui::Button& notNow = MenuButton(card, "Button_NotNow", "NOT NOW", {-230, 210}, {400, 100}, kMuted);
    OnClick<Screen_RatingPopUp>(notNow, screen, &Screen_RatingPopUp::Button_NotNowClicked);
    ui::Button& submit = MenuButton(card, "Button_Submit", "SUBMIT", {230, 210}, {400, 100}, kPrimary);
    // A tap on a star calls only Button_StarClicked; the rating goes on from there through this
    // separate button.
    OnClick<Screen_RatingPopUp>(submit, screen, &Screen_RatingPopUp::Button_SubmitClicked);
    return screen;
}

}  // namespace game
