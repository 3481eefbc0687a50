/*
 * Checks how the SDL back end opens its device in the background, with functions passed in place
 * of the real open so that the result doesn't depend on the machine. One test holds the open on a
 * promise while world steps go on, then releases it and waits for the follow-up callback. The
 * other asks for an open three times and counts how often the function ran.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

// The device open stands in here: it holds until the test lets it go, as a slow sound server
// would, and then reports no device.
struct HeldOpen {
    std::promise<void> release;
    // Made from the promise above, so it must stay declared after it. Being shared, it can be
    // copied into the open function.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> thenRan{false};
    // Starts as true, so finding false later proves that the callback passed on the failed open.
    std::atomic<bool> thenOpened{true};
};

TEST(SdlAudioBackend, ABackgroundOpenBlocksNoFrameAndTheMixerKeepsTimeUntilItEnds) {
    engine::World world;
    auto backend = std::make_shared<engine::SdlAudioBackend>();
    engine::installAudio(world, backend);
    HeldOpen held;
    backend->openInBackground(
        [&held](bool opened) {
            held.thenOpened = opened;
            held.thenRan = true;
        },
        [released = held.released] {
            released.wait();
            return false;
        });
    EXPECT_TRUE(backend->playsSound()) << "counts as heard while the device is still being opened";

    const auto channel = backend->createChannel();
    // 4410 samples at 44100 Hz last 0.1 s, half of the 0.2 s stepped below, so the clip runs out
    // while the open is still held.
    backend->playOneShot(channel, "Effects", engine::makeClip("Beep", 44100, std::vector<float>(4410, 0.5f)), 1.0f,
                         1.0f);
    EXPECT_TRUE(backend->mixer().isPlaying(channel));
    for (int i = 0; i < 12; ++i) world.step(1.0f / 60.0f);  // 0.2 s, with the open still held
    EXPECT_FALSE(backend->mixer().isPlaying(channel))
        << "a sound asked for before the device runs is passed over in time";
    EXPECT_FALSE(held.thenRan) << "what follows the open ran before it ended";
    EXPECT_FALSE(backend->isOpen());

    // This has to come before the wait: the open function returns only once the promise is
    // fulfilled, so waiting first would never end.
    held.release.set_value();
    backend->waitForOpen();
    EXPECT_TRUE(held.thenRan);
    EXPECT_FALSE(held.thenOpened);
    EXPECT_FALSE(backend->playsSound()) << "no device: nobody will hear it";
    world.clear();
}

TEST(SdlAudioBackend, OnlyTheFirstBackgroundOpenCounts) {
    auto backend = std::make_shared<engine::SdlAudioBackend>();
    std::atomic<int> opens{0};
    auto open = [&opens] {
        ++opens;
        return false;
    };
    backend->openInBackground({}, open);
    backend->openInBackground({}, open);
    backend->waitForOpen();
    // The first open has ended by now, and failed, yet a further request still does not start
    // another.
    backend->openInBackground({}, open);
    backend->waitForOpen();
    EXPECT_EQ(opens, 1);
}

}  // namespace
