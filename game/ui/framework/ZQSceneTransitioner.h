#pragma once
// Changes scenes behind a cover: LoadScene sets the overlay animator's "start" trigger, waits one
// second of real time and loads the named scene. Both the cover and the wait run on real time, so
// leaving a paused level (time scale 0) works.
//
// The first scene of a world starts with the overlay's animator switched off; after the world's
// first change through a transitioner every new scene starts with it running from its default state.
//
// While a load is under way further requests are ignored, so a double tap never starts two loads
// or changes the chosen scene under the cover.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/Singleton.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class ZQSceneTransitioner : public engine::Component {
public:
    static constexpr float kCoverSeconds = 1.0f;
    static constexpr const char* kStartTrigger = "start";

    static ZQSceneTransitioner* Instance(const engine::World& world) { return instance_.get(world); }

    // True from the start of the world until its first change through a transitioner.
    static bool IsFirstTime(const engine::World& world);

    void LoadScene(std::string sceneName);
    bool loadPending() const;
    engine::Animator* overlayAnimator() const { return animator.get(); }

    void onCreate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    engine::Routine LoadSceneWorker(std::string sceneName);

    engine::Ref<engine::Animator> animator;
    bool loading_ = false;
    int loadingGeneration_ = -1;  // the scene generation the pending load was asked from

    static constexpr InstanceSlot<ZQSceneTransitioner> instance_{};
};

}  // namespace game
