#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <string>

namespace engine {

namespace {

// Shadows and smoothing cost the most, so they go first as the level drops; the lowest levels
// also draw the world at fewer pixels (scaled up to the window), which on a software renderer
// halves the cost again. Fog stays on from level 1, since it hides the shorter draw distance.
//
// Edges are smoothed in two ways. Multisampling (level 4) is the better one where a graphics card
// does the work, but a software renderer shades every sample: four samples make a frame about
// three times dearer there. Level 5, the game's HIGH, smooths with one filter pass over the
// finished picture instead, which costs a few per cent anywhere, so HIGH holds its frame rate on
// every machine the game runs on.
constexpr std::array<QualityPreset, QualitySettings::kLevelCount> kPresets{{
    //  name          shadow soft  samples filter fog   distance scale particles anisotropy
    {"Very Low", 0, false, 0, false, false, 150.0f, 0.5f, 0.25f, 1},
    {"Low", 0, false, 0, false, true, 200.0f, 0.6f, 0.5f, 1},
    {"Medium Low", 1024, false, 0, false, true, 300.0f, 0.8f, 0.75f, 2},
    {"Medium", 1024, false, 0, false, true, 400.0f, 1.0f, 1.0f, 4},
    {"High", 2048, true, 4, false, true, 600.0f, 1.0f, 1.0f, 8},
    {"Very High", 2048, true, 0, true, true, 800.0f, 1.0f, 1.0f, 16},
}};

}  // namespace

const QualityPreset& QualitySettings::preset(int level) {
    return kPresets[static_cast<std::size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

void QualitySettings::setLevel(int level) {
    const int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        log::warn("Render",
                  "quality level " + std::to_string(level) + " does not exist; using " + std::to_string(clamped));
    if (clamped == level_) return;
    level_ = clamped;
    ++revision_;
    log::info("Render", "quality level " + std::to_string(level_) + " (" + std::string(preset().name) + ")");
}

QualitySettings& qualitySettings(World& world) {
    if (auto* q = world.service<QualitySettings>()) return *q;
    world.setService<QualitySettings>(std::make_shared<QualitySettings>());
    return *world.service<QualitySettings>();
}

void setTargetFrameRate(World& world, int framesPerSecond) {
    world.time().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

int targetFrameRate(const World& world) { return world.time().targetFrameRate; }

}  // namespace engine
