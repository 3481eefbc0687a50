#pragma once
// Shows the update box for ZQRemoteConfiguration on the same object and sends the player to the
// store page when it is dismissed.

#include "engine/core/Component.h"
#include "game/data/Language.h"

namespace game {

class PopupView : public engine::Component {
public:
    static constexpr const char* kTitle = N_("Update App!");
    static constexpr const char* kMessage = N_("A new version is available!");
    static constexpr const char* kButton = N_("Update");

    void OnMessagePopUp();
    void OnMessagePopupComplete(int state);

    void onEnable() override { subscribed_ = true; }
    void onDisable() override { subscribed_ = false; }

private:
    bool subscribed_ = false;  // the box's completion reaches this view only while it is on
};

}  // namespace game
