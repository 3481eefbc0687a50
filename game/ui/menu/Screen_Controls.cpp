/*
 * Shows the key and button bindings as rows of cells and lets the player rebind one cell at a
 * time. BuildControlsScreen lays out the card and fills the rows that UpdateUI redraws from the
 * bindings. A pressed cell starts a capture in InputBindings; onUpdate then polls until it ends,
 * saves the binding if a key was taken, and redraws. The flag waiting_ and the remembered action
 * and device link the press to that later save, so they have to stay in step with the capture.
 */
#include "game/ui/menu/Screen_Controls.h"

#include "game/data/Language.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/services/ControlBindings.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ScreenKit.h"
#include "game/ui/menu/MenuKit.h"

namespace game {
namespace {

using namespace menu;
using engine::Action;
using engine::Device;
namespace ui = engine::ui;

engine::ui::Text* LabelOf(ui::Button& b) {
    engine::SceneObject* l = b.object().findChild("Label");
    return l ? l->getComponent<ui::Text>() : nullptr;
}

// A null cell is skipped, so UpdateUI can run before the rows are filled. The colour is written
// both ways, which takes the red off once a conflict is solved.
void ShowCell(ui::Button* b, const std::string& text, bool conflict) {
    if (!b) return;
    if (ui::Text* t = LabelOf(*b)) t->text = text;
    if (auto* image = b->object().getComponent<ui::Image>()) image->color = conflict ? kDanger : kSecondary;
}

}  // namespace

// The keys in the player's language ("LINKS / A"), or "-" for none.
std::string Screen_Controls::KeysText(const engine::World& world, const engine::InputBindings& bindings, Action action,
                                      Device device) {
    std::string text;
    for (engine::Key k : bindings.keys(action, device)) {
        const std::string name = Tr(world, engine::InputBindings::keyName(k));
        // The joined text is fed back in as the first part: keys A, B and C grow from "A" to "A /
        // B" to "A / B / C".
        text = text.empty() ? name : Fill(world, N_("%s / %s"), {text, name});
    }
    return text.empty() ? "-" : text;
}

void Screen_Controls::onEnable() {
    MenuScreen::onEnable();
    UpdateUI();
}

void Screen_Controls::onDisable() {
    // A wait left open would take the next key pressed anywhere.
    if (auto* b = world().service<engine::InputBindings>()) b->cancelCapture();
    // Otherwise the first onUpdate after reopening would still handle the wait called off here.
    waiting_ = false;
}

void Screen_Controls::onUpdate() {
    if (!waiting_) return;
    engine::InputBindings& bindings = engine::InputBindings::install(world());
    if (bindings.capturing()) return;
    // The wait is over: a key was bound (keep it), or a touch called it off.
    waiting_ = false;
    // takeCaptured tells a bound key from a wait called off; only the first is saved, under the
    // action and device remembered from the press.
    if (bindings.takeCaptured()) {
        SaveBinding(world(), waitingFor_, waitingOn_);
        PlayButtonFeedback(world());
    }
    UpdateUI();
}

void Screen_Controls::UpdateUI() {
    const engine::InputBindings& bindings = engine::InputBindings::of(world());
    for (std::size_t i = 0; i < engine::kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        Row& row = rows[i];
        bool anyConflict = false;
        for (Device d : {Device::Keyboard, Device::Gamepad}) {
            ui::Button* cell = (d == Device::Keyboard ? row.keyboard : row.gamepad).get();
            const bool conflict = bindings.conflicting(action, d);
            anyConflict = anyConflict || conflict;
            // The prompt follows the capture held by the bindings, not waiting_, and shows only
            // where both action and device match.
            const bool asked = bindings.captureAction() == action && bindings.captureDevice() == d;
            const std::string text = asked ? (d == Device::Keyboard ? N_("PRESS A KEY") : N_("PRESS A BUTTON"))
                                           : KeysText(world(), bindings, action, d);
            ShowCell(cell, text, conflict);
        }
        if (ui::Image* mark = row.conflict.get()) mark->object().setActive(anyConflict);
    }
}

// The capture starts before UpdateUI, which reads it to put the prompt in this cell. Pressing
// another cell during a wait overwrites the remembered pair.
void Screen_Controls::Button_BindClicked(Action action, Device device) {
    engine::InputBindings::install(world()).beginCapture(action, device);
    waitingFor_ = action;
    waitingOn_ = device;
    waiting_ = true;
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Controls::Button_ResetClicked() {
    ResetBindings(world());
    // Stops onUpdate from saving the outcome of a wait that was open when the reset was pressed.
    waiting_ = false;
    UpdateUI();
    PlayButtonFeedback(world());
}

void Screen_Controls::Button_CloseClicked() {
    if (GUIManager* gui = GUIManager::Instance(world())) gui->Back();
    PlayButtonFeedback(world());
}

Screen_Controls& BuildControlsScreen(engine::SceneObject& canvas) {
    auto& screen = MakeScreen<Screen_Controls>(canvas, "Screen_Controls", ZQScreenName::Controls,
                                               ScreenOptions{.fullScreen = false});
    screen.text_Title = "CONTROLS";
    screen.object().setActive(false);
    engine::SceneObject& card = PopupCard(*screen.container.get(), {1760, 900});
    Label(card, "Text_Heading", "KEYS AND BUTTONS", {0, -395}, {1000, 70}, kHeading);
    Label(card, "Text_Hint", "Pick a key or button, then press the new one", {0, -340}, {1200, 40}, kSmall).color =
        kSubtleText;
    // Driving on the left, the menus on the right; each half reads name, keyboard, gamepad.
    constexpr float kHalves[2] = {-850.0f, 30.0f};
    for (float x : kHalves) {
        Label(card, "Text_KeyboardColumn", "KEYBOARD", {x + 455, -290}, {230, 40}, kSmall).color = kSubtleText;
        Label(card, "Text_GamepadColumn", "GAMEPAD", {x + 700, -290}, {230, 40}, kSmall).color = kSubtleText;
    }
    // The driving actions must all come before MenuUp in the enum: its value serves as the number
    // of driving rows and so splits the two halves.
    constexpr std::size_t kDrivingRows = static_cast<std::size_t>(Action::MenuUp);
    for (std::size_t i = 0; i < engine::kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        const bool driving = i < kDrivingRows;
        const float x = kHalves[driving ? 0 : 1];
        // Each half counts its rows from zero, 66 units apart: row 0 at -235, row 1 at -169, row 8
        // at 293. A tenth row, at 359, would run into the bottom buttons at 385.
        const float y = -235.0f + 66.0f * static_cast<float>(driving ? i : i - kDrivingRows);
        const std::string id = engine::InputBindings::actionId(action);
        ui::Image& mark = Box(card, "Image_Conflict" + id, kDanger, {x - 14, y}, {12, 52});
        mark.object().setActive(false);
        ui::Text& name = Label(card, "Text_Action" + id, engine::InputBindings::actionName(action), {x, y}, {320, 52});
        name.alignment = ui::TextAlign::Left;
        // With the pivot at the left edge, x is where the name starts; it ends at x + 320, before
        // the keyboard cell begins at x + 340.
        name.object().getComponent<ui::Widget>()->pivot = {0.0f, 0.5f};
        name.color = kSubtleText;
        Screen_Controls::Row& row = screen.rows[i];
        row.conflict = &mark;
        for (Device d : {Device::Keyboard, Device::Gamepad}) {
            const bool keyboard = d == Device::Keyboard;
            ui::Button& cell = MenuButton(card, "Button_Bind" + id + (keyboard ? "Keyboard" : "Gamepad"), "",
                                          {x + (keyboard ? 455.0f : 700.0f), y}, {230, 58}, kSecondary);
            (keyboard ? row.keyboard : row.gamepad) = &cell;
            // The action and device are captured by value, since the loop variables are gone when
            // the cell is pressed.
            OnClick<Screen_Controls>(cell, screen,
                                     [action, d](Screen_Controls& s) { s.Button_BindClicked(action, d); });
        }
    }
    ui::Button& reset = MenuButton(card, "Button_ResetBindings", "RESET", {-240, 385}, {400, 80}, kMuted);
    OnClick<Screen_Controls>(reset, screen, &Screen_Controls::Button_ResetClicked);
    ui::Button& close = MenuButton(card, "Button_Close", "CLOSE", {240, 385}, {400, 80}, kPrimary);
    OnClick<Screen_Controls>(close, screen, &Screen_Controls::Button_CloseClicked);
    return screen;
}

}  // namespace game
