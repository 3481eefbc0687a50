#pragma once
// The rendering quality level and what each level means, kept as a world service that the
// renderer reads every frame. Levels run from 0 (cheapest) to 5 (richest); the game picks among
// them (its low, medium and high choices are levels 1, 3 and 5).
//
// The frame-rate target lives with the frame loop's time (Time::targetFrameRate); the two helpers
// at the end set and read it, so the renderer finds both of its settings here.

#include <cstdint>
#include <string_view>

namespace engine {

class World;

struct QualityPreset {
    std::string_view name;
    int shadowMapSize = 0;        // 0: no shadows
    bool softShadows = false;     // filtered shadow edges
    int antiAliasingSamples = 0;  // multisampling (the nearest count the driver offers); 0: off
    bool edgeSmoothing = false;   // a filter pass over the finished picture that softens stepped edges
    bool fog = false;
    float drawDistance = 300.0f;   // metres; the far plane (and culling), with fog closing in before it
    float renderScale = 1.0f;      // of the window's pixels the world is drawn at, then scaled up
    float particleDensity = 1.0f;  // share of the particles each emitter makes
    int textureAnisotropy = 1;     // surface pattern filtering: 1 one mip level, above: blended and anisotropic
};

class QualitySettings {
public:
    static constexpr int kLevelCount = 6;
    static constexpr int kDefaultLevel = 3;

    static const QualityPreset& preset(int level);  // level clamped to 0..5

    int level() const { return level_; }
    const QualityPreset& preset() const { return preset(level_); }
    // Clamped to 0..5 (an out-of-range level is logged). Each change counts up revision(), so
    // the renderer rebuilds its targets only when something changed.
    void setLevel(int level);
    std::uint64_t revision() const { return revision_; }

private:
    int level_ = kDefaultLevel;
    std::uint64_t revision_ = 0;
};

// The world's settings, made at the default level on first use.
QualitySettings& qualitySettings(World& world);

// Frames per second the loop aims at; 0 or less leaves it to the display.
void setTargetFrameRate(World& world, int framesPerSecond);
int targetFrameRate(const World& world);

}  // namespace engine
