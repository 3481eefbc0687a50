#include "game/ui/framework/ZQScreen.h"

#include "engine/core/SceneObject.h"

namespace game {

void ZQScreen::CallCompleteEvent(ScreenEvent screenEvent, float waitTime) {
    startRoutine(CompleteAfter(std::move(screenEvent), waitTime));
}

void ZQScreen::ToggleObject(engine::SceneObject* obj, float waitTime, bool isActive) {
    startRoutine(ToggleAfter(engine::Ref<engine::SceneObject>(obj), waitTime, isActive));
}

engine::Routine ZQScreen::CompleteAfter(ScreenEvent screenEvent, float waitTime) {
    co_await engine::WaitRealSeconds{waitTime};
    // The manager's next step runs inside this call and may switch this very screen off; the
    // scheduler keeps the routine alive until it returns from here.
    screenEvent();
}

engine::Routine ZQScreen::ToggleAfter(engine::Ref<engine::SceneObject> obj, float waitTime, bool isActive) {
    co_await engine::WaitRealSeconds{waitTime};
    if (engine::SceneObject* o = obj.get(); o && !o->destroyed()) o->setActive(isActive);
}

}  // namespace game
