#pragma once
// A world with a store and the recording audio and haptics back ends, as the service tests need.

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "engine/haptics/HeadlessHaptics.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace servicetest {

struct DeviceFixture : ::testing::Test {
    engine::World world;
    std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
    std::shared_ptr<engine::SilentAudioBackend> audio = std::make_shared<engine::SilentAudioBackend>(1000);
    std::shared_ptr<engine::HeadlessHaptics> haptics = std::make_shared<engine::HeadlessHaptics>();

    DeviceFixture() {
        world.setService<engine::PreferenceStore>(store);
        engine::installAudio(world, audio);
        engine::installHaptics(world, haptics);
    }

    // A clip of the mixer's rate that sounds for `seconds`.
    static engine::ClipPtr clip(const std::string& name, float seconds = 0.5f) {
        return engine::makeClip(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0f), 0.1f));
    }
};

}  // namespace servicetest
