#pragma once
// One level run as it was played, to be played again: where it started (level, truck, the seed
// of the random draws from the level's start, the settings that change how it goes, the clocks)
// and everything the player did, frame by frame (the frame's seconds, taps, keys, sticks, the
// screen's size, an advert's close button) and step by step (what the driving controls gave the
// truck), with the truck's path for a ghost and how the run ended. docs/REPLAYS.md gives the file.

#include "engine/core/Input.h"
#include "engine/physics/DrivingInput.h"
#include "game/data/LevelType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct RunRecord {
    // The file's own layout; a change of it, or any other version of the game, is refused.
    static constexpr std::uint16_t kFormat = 2;
    // One pose of the truck every this many physics steps.
    static constexpr int kPoseEvery = 10;

    std::string gameVersion;
    LevelType mode = LevelType::EASY;
    int levelIndex = 0;
    int truck = 0;  // the catalogue index of the truck driven
    std::uint64_t seed = 0;
    // Stored values the run reads that change how it goes (coins, control scheme, hints, view).
    struct Setting {
        std::string key;
        bool isFloat = false;
        std::int64_t whole = 0;
        float real = 0.0f;
    };
    std::vector<Setting> settings;

    // The world's clocks as the level's scene came in.
    double unscaledTime = 0.0, scaledTime = 0.0, fixedTime = 0.0, accumulator = 0.0;
    std::uint64_t frameCount = 0;

    struct Frame {
        float seconds = 0.0f;
        std::vector<engine::PointerEvent> pointers;
        engine::Input::KeyState keys;
        std::array<float, static_cast<std::size_t>(engine::Axis::Count)> axes{};
        glm::vec2 screen{0.0f};
        float bandTop = 0.0f, bandBottom = 0.0f;
        bool held = false;        // something covered the screen in this frame
        std::uint8_t closes = 0;  // kClose... bits: an advert's close button, before or in the frame
    };
    static constexpr std::uint8_t kCloseFirstBefore = 1, kCloseSecondBefore = 2, kCloseFirstDuring = 4,
                                  kCloseSecondDuring = 8;
    std::vector<Frame> frames;
    std::vector<engine::DrivingInput> steps;  // every step the driving controls drove, in order

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    std::vector<Pose> poses;  // at physics steps 0, kPoseEvery, 2 kPoseEvery, ... of the level

    // How it ended, as the autoplay's line gives it.
    std::string result;  // "win", "fail" or "stopped"
    int stars = 0;
    int coins = 0;
    float timeLeft = 0.0f;
    double simSeconds = 0.0;
    std::uint64_t hash = 0;  // engine::physicsHash at the end
};

std::vector<std::uint8_t> EncodeRunRecord(const RunRecord& record);
// Empty when the bytes are a whole replay of this version of the game; else what is wrong.
std::string DecodeRunRecord(const std::vector<std::uint8_t>& bytes, RunRecord& record);

// Reads a replay file; empty, or what is wrong with it ("cut short", "recorded by version ...").
std::string ReadRunRecord(const std::filesystem::path& file, RunRecord& record);
// Writes it whole or not at all: a temporary file beside it, renamed over it.
// Empty, or why it could not be written.
std::string WriteRunRecord(const std::filesystem::path& file, const RunRecord& record);
// The same for a replay already encoded (one run kept as both the last and the best).
std::string WriteRunRecordBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Where the data folder keeps a level's last run and its best (fastest won) run.
std::filesystem::path LastRunFile(const std::filesystem::path& dataDir, LevelType mode, int index);
std::filesystem::path BestRunFile(const std::filesystem::path& dataDir, LevelType mode, int index);

}  // namespace game
