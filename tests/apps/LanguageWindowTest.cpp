// The real binary under the display, in German because the system's locale says so: the main
// menu, Settings and a level's HUD at 4:3, 16:9 and 21:9 are drawn with other words than in
// English (a run in English twice looks the same, so the difference is the language's), and
// nothing is cut (the layout check of the same screens is tests/game/ui/TranslatedScreensTest).

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// The binary's screenshot of `args` run with LANG set to `locale` (nothing else of the locale set)
// in a window of that size, on a data folder of its own.
Shot RunBinary(const testsupport::TempDir& dir, const std::string& name, const std::string& locale,
               const std::string& size, const std::string& args) {
    const std::string shot = dir.file(name + ".png");
    const std::string cmd = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + locale +
                            " ASAN_OPTIONS=detect_leaks=0 timeout 120 " + TANKER_BINARY + " --window " + size +
                            " --data-dir " + dir.file(name + "-data") + " --screenshot " + shot + " " + args + " > " +
                            dir.file(name + ".log") + " 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << ": status " << status;
    Shot s;
    int n = 0;
    unsigned char* p = stbi_load(shot.c_str(), &s.w, &s.h, &n, 3);
    if (p) s.rgb.assign(p, p + static_cast<std::size_t>(s.w) * s.h * 3);
    stbi_image_free(p);
    return s;
}

struct Screen {
    const char* name;
    const char* args;
    // Where to compare, in fractions of the window: all of a menu; in a level, the instruction's
    // plate at the top left, which no smoke or moving picture crosses.
    glm::vec2 from{0, 0}, to{1, 1};
};
const Screen kScreens[] = {
    {"main-menu", "--open-screen Main --frames 20"},
    {"settings", "--open-screen Settings --frames 20"},
    {"hud", "--scene GamePlay --level EASY:0 --seed 5 --frames 300", {0.02f, 0.15f}, {0.2f, 0.24f}},
};

// The share of pixels in the screen's box that differ clearly between two screenshots of the
// same size (-1: they are not).
double ChangedShare(const Shot& a, const Shot& b, const Screen& s) {
    if (a.rgb.empty() || a.rgb.size() != b.rgb.size()) return -1.0;
    long changed = 0, all = 0;
    for (int y = static_cast<int>(s.from.y * a.h); y < static_cast<int>(s.to.y * a.h); ++y)
        for (int x = static_cast<int>(s.from.x * a.w); x < static_cast<int>(s.to.x * a.w); ++x) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * a.w + x);
            const int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                          std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
            changed += d > 60 ? 1 : 0;
            ++all;
        }
    return all ? static_cast<double>(changed) / static_cast<double>(all) : -1.0;
}

}  // namespace

TEST(LanguageWindow, TheSystemsGermanIsDrawnOnEveryScreenAtEveryShape) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    for (const Screen& screen : kScreens) {
        for (const char* size : {"1024x768", "1280x720", "2560x1080"}) {
            SCOPED_TRACE(std::string(screen.name) + " at " + size);
            const std::string name = std::string(screen.name) + "-" + size;
            const Shot english = RunBinary(dir, name + "-en", "C.UTF-8", size, screen.args);
            const Shot german = RunBinary(dir, name + "-de", "de_DE.UTF-8", size, screen.args);
            ASSERT_FALSE(english.rgb.empty() || german.rgb.empty()) << "no screenshot was written";
            std::printf("%s at %s: %.4f of the compared pixels differ\n", screen.name, size,
                        ChangedShare(english, german, screen));
            // Words differ in a few thousandths of the picture even where the rest is the same.
            EXPECT_GT(ChangedShare(english, german, screen), 0.004) << "the German run looks like the English one";
        }
    }
    if (const char* keep = std::getenv("TANKER_KEEP_SHOTS"))
        std::filesystem::copy(dir.path(), keep, std::filesystem::copy_options::overwrite_existing);
}

TEST(LanguageWindow, TwoEnglishRunsLookTheSame) {
    // So the difference above is the language's, not the run's.
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const Shot first = RunBinary(dir, std::string(screen.name) + "-1", "C.UTF-8", "1280x720", screen.args);
        const Shot second = RunBinary(dir, std::string(screen.name) + "-2", "C.UTF-8", "1280x720", screen.args);
        EXPECT_LT(ChangedShare(first, second, screen), 0.001);
    }
}
