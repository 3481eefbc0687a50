#pragma once
// The controls screen, opened from the settings: every driving and menu action in a row with its
// keyboard keys and its gamepad buttons. Pressing a cell waits for the next key (or pad button)
// and binds the action to it alone; a key two actions share marks both rows (the cell turns red
// and a bar shows beside the name) and neither loses it, so the player sees what to fix. RESET
// puts the game's layout back. Every change is kept at once (ControlBindings) and read by the
// desktop controls, the driving controls and the focus from the next frame.
//
// Objects: per action (InputBindings::actionId) "Button_Bind<Id>Keyboard" and
// "Button_Bind<Id>Gamepad" with their "Label" texts, "Image_Conflict<Id>"; "Button_ResetBindings",
// "Button_Close".

#include "engine/core/InputBindings.h"
#include "engine/core/Ref.h"
#include "game/ui/menu/MenuScreen.h"

#include <array>
#include <string>

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class Screen_Controls : public MenuScreen {
public:
    struct Row {
        engine::Ref<engine::ui::Button> keyboard;
        engine::Ref<engine::ui::Button> gamepad;
        engine::Ref<engine::ui::Image> conflict;
    };
    std::array<Row, engine::kActionCount> rows;

    void Button_BindClicked(engine::Action action, engine::Device device);
    void Button_ResetClicked();
    void Button_CloseClicked();

    void UpdateUI();

    // What a cell reads: "LEFT / A", "-" when unbound.
    static std::string KeysText(const engine::World& world, const engine::InputBindings& bindings,
                                engine::Action action, engine::Device device);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    bool waiting_ = false;
    engine::Action waitingFor_ = engine::Action::SteerLeft;
    engine::Device waitingOn_ = engine::Device::Keyboard;
};

// The controls pop-up on the screens canvas (built beside the settings in both scenes).
Screen_Controls& BuildControlsScreen(engine::SceneObject& canvas);

}  // namespace game
