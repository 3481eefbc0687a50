// Where the real binary keeps its synthesised sounds: a run that can be heard caches them in the
// XDG cache folder, never in the data folder beside the player's progress; a headless run makes
// none at all.

#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

// Under the sanitizers a run is leak-checked as every window run is: only allocations inside the
// system libraries of a window are forgiven, so a leak of the device's start fails here.
int RunGame(const std::string& env, const std::string& args, const std::string& log) {
    const std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                            "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + env + " timeout 120 " +
                            TANKER_BINARY + " " + args + " > " + log + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundCache, AHeardRunCachesItsSoundsInTheXdgCacheFolderAndNotInTheDataFolder) {
    if (!testsupport::ensureDisplay()) GTEST_SKIP() << testsupport::noDisplayReason();
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    const auto cache = dir.path() / "cache";
    // SDL's stand-in device opens everywhere, so the run counts as heard even without a sound card.
    const std::string env = "SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" + cache.string();
    const std::string log = dir.file("window.log");
    ASSERT_EQ(RunGame(env, "--frames 3 --data-dir " + data.string(), log), 0) << Read(log);
    ASSERT_NE(Read(log).find("device open"), std::string::npos) << Read(log);
    EXPECT_TRUE(std::filesystem::exists(cache / "tanker-haul" / "sounds.cache")) << Read(log);
    EXPECT_FALSE(std::filesystem::exists(data / "sounds.cache"));
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.db")) << "the progress stays where it was";
}

TEST(SoundCache, AHeadlessRunMakesNoSounds) {
    testsupport::TempDir dir;
    const auto data = dir.path() / "data";
    const auto cache = dir.path() / "cache";
    const std::string log = dir.file("headless.log");
    ASSERT_EQ(RunGame("XDG_CACHE_HOME=" + cache.string(), "--headless --frames 30 --data-dir " + data.string(), log), 0)
        << Read(log);
    EXPECT_FALSE(std::filesystem::exists(cache / "tanker-haul" / "sounds.cache"));
    EXPECT_FALSE(std::filesystem::exists(data / "sounds.cache"));
}

}  // namespace
