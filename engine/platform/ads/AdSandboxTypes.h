#pragma once
// What both ad network sandboxes share: the kinds of advert, how a sandbox is told to answer,
// the errors it reports, and what it has on screen for the renderer to draw.

#include <string>

namespace engine::ads {

enum class AdFormat { Banner, Rectangle, Interstitial, Rewarded };
constexpr int kAdFormatCount = 4;
const char* formatName(AdFormat format);

// How a sandbox answers the requests of one format.
enum class AnswerMode {
    Normal,       // exactly one outcome per request: loaded with the fill rate, else "no fill"
    NeverAnswer,  // requests are swallowed: no outcome ever (a lost callback)
    FailAll,      // every request fails
    AnswerTwice,  // every outcome (and every reward and close) is delivered twice
};

struct Behaviour {
    double fillRate = 1.0;        // share of requests that load, 0..1 (Normal and AnswerTwice)
    int latencyFrames = 1;        // frames until the outcome; at least 1, never inside the call
    double latencySeconds = 0.0;  // real seconds on top of that
    AnswerMode mode = AnswerMode::Normal;
};

// A scripted answer for the next request of a format, used before the behaviour's own rule.
enum class Outcome { Load, Fail, NoAnswer };

enum class AdErrorCode {
    InternalError,   // the sandbox was set to fail every request
    InvalidRequest,  // empty ad unit, a size that cannot be drawn
    NotInitialised,  // the network was not started for this ad unit
    NoFill,          // the network had no advert to give
    NotReady,        // shown before it loaded, or while another advert covers the screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

// Where a strip or rectangle sits on the screen.
enum class ScreenAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner strip or rectangle that is on screen now (loaded, shown, not destroyed). Sizes are in
// density-independent points; fullWidth strips span the screen.
struct BannerOnScreen {
    std::string network;
    AdFormat format = AdFormat::Banner;
    std::string adUnit;
    ScreenAnchor anchor = ScreenAnchor::Bottom;
    int width = 0;
    int height = 0;
    bool fullWidth = false;
};

// The full-screen advert covering the game, if any. A rewarded video counts down; its reward is
// earned when the count reaches 0. The close button works at any time (closing a rewarded video
// early gives no reward).
struct FullScreenAdvert {
    std::string network;
    AdFormat format = AdFormat::Interstitial;
    std::string adUnit;
    double countdownSeconds = 0.0;  // left until the reward; 0 for interstitials
    bool rewardEarned = false;
    double shownSeconds = 0.0;
};

}  // namespace engine::ads
