#pragma once
// Game time as the frame loop keeps it. The time scale doubles as the global pause: at 0 scaled
// time stands still while real time goes on.
//
// Apart from the game's own pause, the application is held while something outside it covers the
// whole screen (a full-screen advert), as a phone holds an app it no longer shows: scaled time
// stands still whatever the time scale says, and the game gets no taps or key presses. Real time
// goes on, so what the covering thing itself needs (its events, a screen waiting out its own
// seconds) keeps running.

#include <cstdint>

namespace engine {

struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;       // real seconds since start
    float fixedDeltaTime = 0.02f;    // scaled seconds per physics step
    int maxFixedStepsPerFrame = 8;   // a slow frame catches up at most this many steps
    double fixedTime = 0.0;          // scaled seconds simulated by physics
    std::uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool runInBackground = true;
    bool held = false;  // this frame the application is covered (see above)
};

}  // namespace engine
