#include "game/ui/framework/RefusalFeedback.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Tweener.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetFactory.h"
#include "game/ui/framework/FrameworkHooks.h"
#include "game/ui/framework/GUIManager.h"
#include "game/ui/framework/ZQScreen.h"

#include <algorithm>

namespace game {
namespace {

constexpr glm::vec4 kPlate{0.1f, 0.05f, 0.06f, 0.92f};
constexpr glm::vec4 kLine{1.0f, 0.86f, 0.5f, 1.0f};
constexpr float kFontSize = 36.0f;
constexpr float kPlateHeight = 64.0f;
constexpr float kGap = 18.0f;

// Hides its object once its time is up, counted in real seconds, or as soon as the screen of the
// refused control is no longer the one on top (a line about Buy has no business over Settings).
class RefusalNotice : public engine::Component {
public:
    float secondsLeft = 0.0f;
    engine::Ref<engine::SceneObject> control;
    engine::Ref<ZQScreen> screen;  // the screen the control is on; empty for a control on none

    void onUpdate() override {
        secondsLeft -= world().time().unscaledDeltaTime;
        if (secondsLeft <= 0.0f || !StillInView()) object().setActive(false);
    }

private:
    bool StillInView() const {
        const engine::SceneObject* c = control.get();
        if (!c || c->destroyed() || !c->activeInHierarchy()) return false;
        const ZQScreen* s = screen.get();
        const GUIManager* gui = GUIManager::Instance(world());
        return !s || !gui || gui->currentScreenObject() == &s->object();
    }
};

engine::SceneObject* RootCanvasOf(engine::SceneObject& o) {
    engine::SceneObject* canvas = nullptr;
    for (engine::SceneObject* p = &o; p; p = p->parent())
        if (p->getComponent<engine::ui::Canvas>()) canvas = p;
    return canvas;
}

engine::SceneObject& NoticeOn(engine::SceneObject& canvas) {
    if (engine::SceneObject* n = canvas.findChild(kRefusalNoticeName)) return *n;
    engine::ui::Image& plate =
        engine::ui::makeImage(canvas, kRefusalNoticeName, kPlate, {0, 0}, {400, kPlateHeight}, {0, 0});
    plate.raycastTarget = false;
    engine::ui::Text& line = engine::ui::makeText(plate.object(), "Text_Refusal", "", {0, 0}, {0, 0}, kFontSize);
    line.object().getComponent<engine::ui::Widget>()->stretch();
    line.color = kLine;
    line.raycastTarget = false;
    plate.object().addComponent<RefusalNotice>();
    return plate.object();
}

void Shake(engine::SceneObject& control) {
    engine::Tweener& tweens = control.world().tweens();
    // A second refusal during a shake first puts the control back where it belongs, so shakes
    // never walk it away from its place.
    tweens.killTweensOf(&control, true);
    tweens.shake(control, kRefusalShakeStrength, kRefusalShakeSeconds).realTime();
}

void ShowNotice(engine::SceneObject& control, const std::string& message) {
    engine::SceneObject* canvasObject = RootCanvasOf(control);
    if (!canvasObject || message.empty()) return;
    const auto* canvas = canvasObject->getComponent<engine::ui::Canvas>();
    engine::SceneObject& notice = NoticeOn(*canvasObject);
    auto* widget = notice.getComponent<engine::ui::Widget>();
    if (engine::SceneObject* t = notice.findChild("Text_Refusal"))
        if (auto* text = t->getComponent<engine::ui::Text>()) text->text = message;
    const glm::vec2 room = canvas->size();
    const glm::vec2 size{std::min(room.x - 2 * kGap, 0.56f * kFontSize * static_cast<float>(message.size()) + 80.0f),
                         kPlateHeight};
    widget->size = size;
    widget->pivot = {0.5f, 0.5f};
    // Beside the control, on the side with more room: under one in the upper half, over one below.
    const engine::ui::Rect r = engine::ui::canvasRectOf(control);
    float y = r.centre().y < room.y * 0.5f ? r.max().y + kGap + size.y * 0.5f : r.min.y - kGap - size.y * 0.5f;
    float x = r.centre().x;
    x = std::clamp(x, kGap + size.x * 0.5f, std::max(kGap + size.x * 0.5f, room.x - kGap - size.x * 0.5f));
    y = std::clamp(y, kGap + size.y * 0.5f, std::max(kGap + size.y * 0.5f, room.y - kGap - size.y * 0.5f));
    widget->setPosition({x, y});
    auto* timer = notice.getComponent<RefusalNotice>();
    timer->secondsLeft = kRefusalNoticeSeconds;
    timer->control.reset(&control);
    timer->screen.reset(control.getComponentInParent<ZQScreen>());
    notice.setActive(true);
}

}  // namespace

void RefuseTap(engine::SceneObject& control, const std::string& message) {
    Shake(control);
    ShowNotice(control, message);
    PlayButtonFeedback(control.world());
}

engine::SceneObject* FindRefusalNotice(engine::SceneObject& anyObject) {
    engine::SceneObject* canvas = RootCanvasOf(anyObject);
    return canvas ? canvas->findChild(kRefusalNoticeName) : nullptr;
}

}  // namespace game
