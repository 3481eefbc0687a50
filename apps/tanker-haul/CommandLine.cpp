/*
 * Turns the text of the command line into an Args, and an Args into the launch options of a run.
 * DeclareOptions only binds options to fields of the caller's Args, so that object must outlive
 * the parse, which does the writing. Where text has to be converted, the check and the conversion
 * use the same reader, so a value that passes its check also converts. LaunchOptionsFrom comes
 * last and reads the level and window size again from their text.
 */
#include "apps/tanker-haul/CommandLine.h"

#include "engine/core/World.h"
#include "game/autopilot/Autoplay.h"
#include "game/scenes/GameApp.h"
#include "game/ui/framework/ZQScreenName.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <tuple>

namespace cmdline {

namespace {

// A validator whose own name stays out of the help, so values read as plain names ("--frames N").
CLI::Validator Check(std::function<std::string(const std::string&)> check) {
    // CLI11 hands a validator the text by reference and would keep any change made to it; passing
    // it on as const means a check can only accept or refuse. An empty result accepts the value,
    // and any other text is the error message.
    return CLI::Validator([check = std::move(check)](std::string& v) { return check(v); }, "");
}

// Empty text in Args stands for "not given", so `--log ""` is refused here rather than quietly
// treated as if the option were absent.
std::string NotEmpty(const std::string& v) { return v.empty() ? "must not be empty" : std::string(); }

// Only plain decimal digits: no sign, no hexadecimal or octal forms, nothing after the number.
template <class T>
std::optional<T> Decimal(const std::string& v) {
    // std::from_chars would accept a leading minus for a signed type, so the digits are checked
    // first. "010" passes and reads as ten.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    T out{};
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Too large a number sets ec instead of wrapping: "99999999999" read as an int gives none.
    if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return out;
}

std::optional<game::QualityType> ParseQuality(std::string v) {
    // std::toupper is undefined for a negative char, hence the cast to unsigned char first.
    // Upper-casing the by-value copy lets "Medium" match while the caller keeps the text as typed.
    for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (v == "LOW") return game::QualityType::LOW;
    if (v == "MEDIUM") return game::QualityType::MEDIUM;
    if (v == "HIGH") return game::QualityType::HIGH;
    return std::nullopt;
}

// The names the scenes are registered under, from a world that only registers them.
std::string SceneList() {
    engine::World probe;
    game::RegisterGameScenes(probe);
    std::string list;
    for (const std::string& name : probe.sceneNames()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool IsScene(const std::string& name) {
    // Asks a freshly registered world instead of a fixed list, so a newly registered scene is
    // accepted with no change here.
    engine::World probe;
    game::RegisterGameScenes(probe);
    return probe.hasScene(name);
}

const char* kTargetForm = "expected MODE:INDEX with MODE one of EASY, HARD, FREE";

// The names --open-screen takes: every screen but None.
std::string ScreenList() {
    std::string list;
    // Numbers that name no screen are skipped, so gaps in the numbering do no harm. A screen's
    // number must stay below 64 to be listed.
    for (int i = 1; i < 64; ++i)
        if (auto name = game::ScreenNameFromInt(i))
            list += (list.empty() ? "" : ", ") + std::string(game::ToString(*name));
    return list;
}

// How the run goes: with or without a window, who plays, how long, with what seed. Numbers are
// read here rather than by the parser, which would take "010" as octal.
void DeclareRun(CLI::App& app, Args& a) {
    app.add_flag("--headless", a.headless, "Run without a window or audio device");
    app.add_flag("--autopilot", a.autopilot, "Let the autopilot play (headless runs print what happened)");
    app.add_option("--data-dir", a.dataDir, "Folder where the player's progress is stored")
        ->type_name("DIR")
        ->check(Check(NotEmpty));
    // The check runs before this callback, so the -1 fallback is not reached by a refused value.
    // Negative means no limit was given, which keeps `--frames 0` distinct from leaving the option
    // out.
    app.add_option_function<std::string>(
           "--frames", [&a](const std::string& v) { a.frames = Decimal<long>(v).value_or(-1); },
           "Run this many frames, then quit")
        ->type_name("N")
        ->check(Check([](const std::string& v) {
            // Decimal takes no sign, so only the upper bound needs testing: 10000000 passes and
            // 10000001 is refused.
            auto n = Decimal<long>(v);
            return n && *n <= kMaxFrames ? std::string()
                                         : "expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                                               ", got '" + v + "'";
        }));
    app.add_flag("--prefs", a.prefs, "Print every stored value as KEY=VALUE, then exit");
    app.add_option_function<std::string>(
           "--seed", [&a](const std::string& v) { a.seed = Decimal<std::uint64_t>(v).value_or(0); },
           "Seed for the game's random draws")
        ->type_name("N")
        ->check(Check([](const std::string& v) {
            // The whole 64-bit range is allowed, so reading the number is the entire check; one
            // past the maximum overflows and gives none.
            return Decimal<std::uint64_t>(v)
                       ? std::string()
                       : "expected a whole number from 0 to " +
                             std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got '" + v + "'";
        }));
}

// The files a run writes and the content it reads.
void DeclareFiles(CLI::App& app, Args& a) {
    app.add_option("--log", a.logFile, "Write the log to this file instead of stderr")
        ->type_name("FILE")
        ->check(Check(NotEmpty));
    app.add_option("--screenshot", a.screenshot, "With --frames in a window: save the last frame as a PNG")
        ->type_name("FILE")
        ->check(Check(NotEmpty));
    app.add_option("--content", a.contentDir, "Play with this content folder instead of the built-in one")
        ->type_name("DIR")
        ->check(Check(NotEmpty));
}

// Where the run starts and how it looks.
void DeclareStart(CLI::App& app, Args& a) {
    // The check sees only a value that was typed; the default in Args is not tested.
    app.add_option("--scene", a.scene, "Start in this scene (default MainMenu)")
        ->type_name("NAME")
        ->check(Check([](const std::string& v) {
            return IsScene(v) ? std::string() : "no scene '" + v + "' (known: " + SceneList() + ")";
        }));
    app.add_option_function<std::string>(
           "--quality", [&a](const std::string& v) { a.quality = ParseQuality(v); },
           "Graphics quality for this run only (not stored)")
        ->type_name("LOW|MEDIUM|HIGH")
        ->check(Check([](const std::string& v) {
            return ParseQuality(v) ? std::string() : "expected LOW, MEDIUM or HIGH, got '" + v + "'";
        }));
}

// What the autopilot plays, and who drives.
Declared DeclareAutoplay(CLI::App& app, Args& a) {
    // Shared by --autoplay and --level. It judges the form alone; whether the level exists is
    // settled in CheckNamedLevels, once the content folder is known.
    auto targetCheck = Check([](const std::string& v) {
        return game::ParseAutoplayTarget(v) ? std::string() : std::string(kTargetForm) + ", got '" + v + "'";
    });
    // The app owns these options, so the pointers are good only while it lives. Callers use
    // count() on them to tell whether the option was given.
    Declared declared;
    declared.autoplay = app.add_option("--autoplay", a.autoplay,
                                       "Let the autopilot play one level, e.g. EASY:3 or FREE:0 (index from 0); "
                                       "prints a JSON line; exit 0 win, 1 fail, 2 not playable")
                            ->type_name("MODE:INDEX")
                            ->check(targetCheck);
    declared.level =
        app.add_option("--level", a.level, "With --scene GamePlay: the level to play, e.g. HARD:9 (index from 0)")
            ->type_name("MODE:INDEX")
            ->check(targetCheck);
    CLI::Option* all = app.add_flag("--autoplay-all", a.autoplayAll,
                                    "Let the autopilot play every level of every mode; a JSON line each")
                           ->excludes(declared.autoplay);
    // Together with the exclusion above, this lets at most one of --autoplay, --autoplay-all and
    // --replay through the parse.
    app.add_option("--replay", a.replay,
                   "Play a recorded run again (the data folder's replays/); prints the autoplay's JSON line")
        ->type_name("FILE")
        ->excludes(declared.autoplay)
        ->excludes(all);
    app.add_option("--driver", a.driver,
                   "Who drives for --autopilot, --autoplay and --autoplay-all: expert (default) or novice")
        ->type_name("expert|novice")
        ->check(Check([](const std::string& v) {
            return game::ParseAutoplayDriver(v) ? std::string() : "expected expert or novice, got '" + v + "'";
        }));
    return declared;
}

void DeclareScreens(CLI::App& app, Args& a) {
    app.add_flag("--developer", a.developer, "Show the developer aids (the main menu's add-coins button)");
    app.add_option("--open-screen", a.openScreen, "Open this menu screen at start (Garage, LevelSelect, Settings, ...)")
        ->type_name("NAME")
        ->check(Check([](const std::string& v) {
            // Two cases are refused: text that names no screen, and None, which is a known name
            // but nothing to open.
            const auto name = game::ScreenNameFromString(v);
            return name && *name != game::ZQScreenName::None ? std::string()
                                                             : "no screen '" + v + "' (known: " + ScreenList() + ")";
        }));
    app.add_option("--window", a.windowSize, "Window size in pixels, such as 1280x720")
        ->type_name("WxH")
        ->check(Check([](const std::string& v) {
            return ParseWindowSize(v) ? std::string()
                                      : "expected a size such as 1280x720 (320x240 to 7680x4320), got '" + v + "'";
        }));
}

}  // namespace

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& v) {
    const auto x = v.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    // The split is at the first x, so "1280x720x2" leaves "720x2" for the height, which Decimal
    // refuses. A missing side is empty text and is refused too.
    const auto w = Decimal<int>(v.substr(0, x));
    const auto h = Decimal<int>(v.substr(x + 1));
    // The bounds are inclusive: 320x240 passes, 319x240 does not.
    if (!w || !h || *w < 320 || *h < 240 || *w > 7680 || *h > 4320) return std::nullopt;
    return std::pair{*w, *h};
}

// Declared in the order the help lists them.
Declared DeclareOptions(CLI::App& app, Args& a) {
    DeclareRun(app, a);
    DeclareFiles(app, a);
    DeclareStart(app, a);
    const Declared declared = DeclareAutoplay(app, a);
    DeclareScreens(app, a);
    // The parser throws CallForVersion for this flag, and main catches it and prints the version
    // itself.
    app.set_version_flag("--version", std::string("tanker-haul ") + TANKER_VERSION);
    return declared;
}

// The folders are passed in already resolved, since the ones in Args are empty when their options
// were not given.
game::LaunchOptions LaunchOptionsFrom(const Args& a, const std::filesystem::path& dataDir,
                                      const std::filesystem::path& contentDir) {
    game::LaunchOptions options;
    options.headless = a.headless;
    options.autopilot = a.autopilot;
    options.dataDir = dataDir;
    options.contentDir = contentDir;
    options.seed = a.seed;
    options.scene = a.scene;
    options.quality = a.quality;
    options.developer = a.developer;
    options.openScreen = a.openScreen;
    options.frames = a.frames;
    if (auto level = game::ParseAutoplayTarget(a.level)) options.level = std::pair{level->mode, level->index};
    options.screenshot = a.screenshot;
    // With no --window the text is empty and holds no x, so both fields keep their defaults;
    // otherwise the two are set together.
    if (auto size = ParseWindowSize(a.windowSize)) std::tie(options.windowWidth, options.windowHeight) = *size;
    return options;
}

}  // namespace cmdline
