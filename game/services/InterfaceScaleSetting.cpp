/*
 * Keeps the interface scale as a stored percentage, snapped to a listed step on both read and
 * write, so that stepping finds its place in the list.
 */
#include "game/services/InterfaceScaleSetting.h"

#include "engine/core/World.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/InterfaceScale.h"
#include "game/data/GameContext.h"

#include <cstdlib>
#include <iterator>

namespace game {
namespace {

int NearestStep(int percent) {
    int best = kInterfaceScaleSteps[0];
    // The strict comparison keeps the smaller step on a tie: 105 is 5 away from both 100 and 110,
    // and gives 100.
    for (int step : kInterfaceScaleSteps)
        if (std::abs(step - percent) < std::abs(best - percent)) best = step;
    return best;
}

}  // namespace

int InterfaceScalePercent(engine::World& world) {
    return NearestStep(Prefs(world).getInt(kInterfaceScaleKey, kInterfaceScaleSteps[0]));
}

void SetInterfaceScalePercent(engine::World& world, int percent) {
    Prefs(world).setInt(kInterfaceScaleKey, NearestStep(percent));
    ApplyInterfaceScale(world);
}

int StepInterfaceScale(engine::World& world, int direction) {
    const int now = InterfaceScalePercent(world);
    const int count = static_cast<int>(std::size(kInterfaceScaleSteps));
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (kInterfaceScaleSteps[i] == now) at = i;
    // Only the sign of direction counts. At 150, a step up moves index 3 to 4, which the next line
    // holds at 3.
    at += direction > 0 ? 1 : direction < 0 ? -1 : 0;
    at = at < 0 ? 0 : at >= count ? count - 1 : at;
    SetInterfaceScalePercent(world, kInterfaceScaleSteps[at]);
    return kInterfaceScaleSteps[at];
}

void ApplyInterfaceScale(engine::World& world) {
    engine::ui::InterfaceScale::install(world).setScale(static_cast<float>(InterfaceScalePercent(world)) / 100.0f);
}

}  // namespace game
