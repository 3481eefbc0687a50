#include "game/ui/framework/ZQSceneTransitioner.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>

namespace game {
namespace {

// Kept by each world once it has changed scenes through a transitioner.
struct ChangedThroughTransitioner {};

}  // namespace

bool ZQSceneTransitioner::IsFirstTime(const engine::World& world) {
    return world.service<ChangedThroughTransitioner>() == nullptr;
}

void ZQSceneTransitioner::onCreate() {
    // A second transitioner in a scene stays, unregistered; the first keeps the slot.
    instance_.claim(this);
    animator.reset(object().getComponent<engine::Animator>());
    if (engine::Animator* a = animator.get()) {
        a->unscaledTime = true;  // the cover plays while the game is paused too
        if (IsFirstTime(world())) a->setEnabled(false);
    }
}

void ZQSceneTransitioner::onDisable() { loading_ = false; }  // its wait ended with it

void ZQSceneTransitioner::onDestroy() { instance_.release(this); }

bool ZQSceneTransitioner::loadPending() const { return loading_ && loadingGeneration_ == world().sceneGeneration(); }

void ZQSceneTransitioner::LoadScene(std::string sceneName) {
    if (loadPending()) {
        engine::log::info("Screens",
                          "a scene load is already under way; the request for '" + sceneName + "' is ignored");
        return;
    }
    if (IsFirstTime(world())) world().setService(std::make_shared<ChangedThroughTransitioner>());
    if (engine::Animator* a = animator.get()) a->setEnabled(true);
    loading_ = true;
    loadingGeneration_ = world().sceneGeneration();
    if (!startRoutine(LoadSceneWorker(std::move(sceneName)))) loading_ = false;
}

engine::Routine ZQSceneTransitioner::LoadSceneWorker(std::string sceneName) {
    if (engine::Animator* a = animator.get()) a->setTrigger(kStartTrigger);
    co_await engine::WaitRealSeconds{kCoverSeconds};
    // An unknown name is reported by the world; the transitioner then takes requests again.
    if (!world().hasScene(sceneName)) loading_ = false;
    world().loadScene(sceneName);
}

}  // namespace game
