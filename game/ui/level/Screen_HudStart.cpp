#include "game/ui/level/Screen_HudStart.h"

#include "engine/core/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/ads/ZQAdsManager.h"
#include "game/data/Language.h"
#include "game/gameplay/GameManager.h"
#include "game/services/ZQSoundManager.h"

#include <string>

namespace game {

using namespace levelscreens;

void Screen_HudStart::Show() {
    if (ZQAdsManager* ads = ZQAdsManager::Instance(world())) ads->ShowBanner();
}

void Screen_HudStart::onEnable() { HideBars(world()); }

void Screen_HudStart::onStart() {
    if (GameManager* run = Run(world())) run->isPaused = true;
    // The count starts after a second of game time, as a delayed call would.
    startRoutine(ScheduleCinematicCamera());
    if (ZQSoundManager* s = ZQSoundManager::Instance(world())) s->Stop(SoundType::Win);
}

void Screen_HudStart::onDisable() {
    if (counter_) stopRoutine(counter_);
    counter_ = {};
}

engine::Routine Screen_HudStart::ScheduleCinematicCamera() {
    co_await engine::WaitSeconds{kFirstCountSeconds};
    SetCinemticCamera();
}

void Screen_HudStart::SetCinemticCamera() {
    PlaySound(world(), SoundType::GameStart);
    // Moved in, not assigned from the literal: GCC 12 at -O3 warns falsely (-Wrestrict) there.
    if (engine::ui::Text* t = text_Counter.get()) t->text = std::string("3");
    if (engine::SceneObject* plate = counterPlate.get()) plate->setActive(true);
    counter_ = startRoutine(StarCounter());
}

engine::Routine Screen_HudStart::StarCounter() {
    for (;;) {
        co_await engine::WaitRealSeconds{kStepSeconds};
        --counterNumber_;
        if (counterNumber_ == 0) {
            SetTruckSounds(world(), true);
            if (engine::SceneObject* cam = mainCamera.get()) cam->setActive(true);
            if (engine::SceneObject* cam = cinematicCamera.get()) cam->setActive(false);
            if (engine::ui::Text* t = text_Counter.get()) t->text = N_("Go");
            Open(world(), ZQScreenName::Hud);
            co_return;  // "Go" is the last count, even if no HUD could take over
        } else {
            const std::string count = std::to_string(counterNumber_);
            if (engine::ui::Text* t = text_Counter.get()) t->text = count;
            if (engine::SceneObject* cam = cinematicCamera.get())
                if (engine::SceneObject* first = cam->child(0))
                    if (auto* animator = first->getComponent<engine::Animator>();
                        animator && animator->hasParameter("Anim" + count))
                        animator->setBool("Anim" + count, true);
        }
        // Opening the HUD hides the intro, which ends the count here.
        if (!object().activeInHierarchy()) co_return;
    }
}

}  // namespace game
