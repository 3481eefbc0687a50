#pragma once
// A small strip under the top bar that tells the player their progress is not being saved (a
// full disk, a read-only folder), in the store's own words, for as long as that lasts; and, for
// a few seconds after start, that damaged progress was repaired. It takes no taps and sits on a
// canvas of its own above the screens, so no screen or pop-up hides it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class SceneObject;
class World;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class SaveNotice : public engine::Component {
public:
    // Longer messages (a deep folder path) are shortened in the middle to fit the strip.
    static constexpr std::size_t kMaxCharacters = 90;
    // How long (real time) the news of a repair stays up.
    static constexpr float kRepairSeconds = 8.0f;

    engine::Ref<engine::SceneObject> panel;  // shown only while progress is not saved
    engine::Ref<engine::ui::Text> text_notice;

    bool showing() const;

    void onStart() override;
    void onUpdate() override;

private:
    void refresh();

    std::string shown_;
    std::string repair_;
    float repairLeft_ = 0.0f;
};

// What the strip shows for a message: the message itself, or its start and end around "...".
std::string FitNotice(const std::string& message);

// Draw order of the notice's canvas: above the screens and pop-ups, below the transition cover.
constexpr int kSaveNoticeCanvasOrder = 50;

// The canvas "SaveNoticeCanvas" with the notice: a "SaveNotice" strip holding "Text_SaveNotice".
SaveNotice& MakeSaveNotice(engine::World& world);

}  // namespace game
