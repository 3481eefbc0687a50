#pragma once
// Drives a sandbox kit as the frame loop would: one pump per frame on a clock the test owns.

#include "engine/platform/ads/AdSandbox.h"

#include <cstdint>

namespace adtest {

struct SandboxClock {
    engine::ads::AdSandbox& kit;
    std::uint64_t frame = 0;
    double seconds = 0.0;

    void run(int frames = 1, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            seconds += frameSeconds;
            kit.pump(frame, seconds);
        }
    }
};

}  // namespace adtest
