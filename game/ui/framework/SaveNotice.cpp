#include "game/ui/framework/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/data/GameContext.h"

namespace game {

std::string FitNotice(const std::string& message) {
    if (message.size() <= SaveNotice::kMaxCharacters) return message;
    const std::size_t keep = (SaveNotice::kMaxCharacters - 3) / 2;
    std::string out = message.substr(0, keep);
    out.append("...").append(message.substr(message.size() - keep));
    return out;
}

bool SaveNotice::showing() const {
    const engine::SceneObject* p = panel.get();
    return p && p->activeSelf();
}

void SaveNotice::onStart() {
    // Taken once by the first scene's notice: a later scene does not repeat old news.
    repair_ = Prefs(world()).takeNotice();
    repairLeft_ = repair_.empty() ? 0.0f : kRepairSeconds;
    refresh();
}

void SaveNotice::onUpdate() {
    if (repairLeft_ > 0.0f) repairLeft_ -= world().time().unscaledDeltaTime;
    refresh();
}

void SaveNotice::refresh() {
    const engine::StoreStatus status = Prefs(world()).status();
    // Progress not being saved matters more than a repair that is done.
    std::string text;
    if (!status.saving())
        text = FitNotice(status.message);
    else if (repairLeft_ > 0.0f)
        text = FitNotice(repair_);
    if (text == shown_ && showing() == !text.empty()) return;
    shown_ = text;
    if (engine::ui::Text* t = text_notice.get()) t->text = text;
    if (engine::SceneObject* p = panel.get()) p->setActive(!text.empty());
}

SaveNotice& MakeSaveNotice(engine::World& world) {
    using namespace engine::ui;
    engine::SceneObject& canvas = makeCanvas(world, "SaveNoticeCanvas", kSaveNoticeCanvasOrder);
    // Just below the top bar (120 units), centred: clear of the bar's buttons and of the HUD's
    // column at the right edge; at 1280 x 720 the text is about 19 pixels high.
    Image& strip = makeImage(canvas, "SaveNotice", {0.45f, 0.08f, 0.06f, 0.92f}, {0, 132}, {1300, 56}, {0.5f, 0.0f});
    strip.raycastTarget = false;
    if (Widget* w = strip.object().getComponent<Widget>()) w->pivot = {0.5f, 0.0f};
    Text& text = makeText(strip.object(), "Text_SaveNotice", "", {0, 0}, {1270, 56}, 28.0f);
    text.color = {1.0f, 0.95f, 0.9f, 1.0f};
    SaveNotice& notice = canvas.addComponent<SaveNotice>();
    notice.panel.reset(&strip.object());
    notice.text_notice.reset(&text);
    strip.object().setActive(false);
    return notice;
}

}  // namespace game
