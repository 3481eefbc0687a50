/*
 * Shows a one-button message box and, when its answer comes back through a callback, opens the
 * store link.
 */
#include "game/services/PopupView.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/MessageBox.h"
#include "game/services/ZQRemoteConfiguration.h"

namespace game {

void PopupView::OnMessagePopUp() {
    auto* box = world().service<engine::MessageBoxService>();
    if (!box) {
        engine::log::warn("Update", "no message box is available; the update prompt is not shown");
        return;
    }
    // The answer can come after this call has returned, so the callback holds a Ref it can test,
    // not a bare this.
    engine::Ref<PopupView> self(this);
    box->show(Tr(world(), kTitle), Tr(world(), kMessage), {Tr(world(), kButton)}, [self](int state) {
        // A view switched off or destroyed since has given up its subscription.
        if (PopupView* view = self.get(); view && view->subscribed_) view->OnMessagePopupComplete(state);
    });
}

// Whatever the state, the link is opened; without a ZQRemoteConfiguration on the object, only the
// log line is written.
void PopupView::OnMessagePopupComplete(int /*state*/) {
    engine::log::game("Ok button Clicked");
    if (auto* config = object().getComponent<ZQRemoteConfiguration>()) config->OpenStoreLink();
}

}  // namespace game
