// The real desktop build in a window (under a virtual X server when there is no screen): it opens,
// draws the menu and writes what it drew.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>

TEST(Window, OpensAndDrawsTheMainMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    testsupport::TempDir d;
    std::string shot = d.file("menu.png");
    // The system libraries of a window (D-Bus, the GL driver) keep allocations of their own until
    // exit; the suppressions hide only those, so under the sanitizers a leak of ours still fails.
    std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                      "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + TANKER_BINARY +
                      " --frames 45 --data-dir " + d.path().string() + " --screenshot " + shot + " > " +
                      d.file("out.log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot was written";
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 360);
    // A drawn menu has sky, ground, road and widgets: many different colours, not one clear colour.
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97) {
        const unsigned char* p = pixels + 3 * i;
        colours.insert((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u);
}

// The top bar shows the current avatar's picture; a corrupt one is named in the log and the menu
// still draws, with a plain tile in its place.
TEST(Window, ACorruptAvatarPictureIsLoggedAndTheMenuStillDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    testsupport::TempDir d;
    const auto content = d.path() / "content";
    std::filesystem::copy(testsupport::sourceDir() / "content", content, std::filesystem::copy_options::recursive);
    {
        std::ofstream bad(content / "Avatars-assets/0.png", std::ios::binary | std::ios::trunc);
        bad << "\x89PNG\r\n\x1a\nnot really a picture";
    }
    const std::string log = d.file("out.log");
    std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                      "/scripts/lsan-system-libraries.supp:print_suppressions=0 " + TANKER_BINARY +
                      " --frames 20 --content " + content.string() + " --data-dir " + d.file("data") + " > " + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("picture \"Avatars-assets/0\": " + (content / "Avatars-assets/0.png").string() +
                        " cannot be decoded"),
              std::string::npos)
        << text;
}

namespace {

struct Probe {
    int status = -1;
    std::string out;
};

[[maybe_unused]] Probe runProbe(const std::string& mode) {
    Probe r;
    const std::string cmd = "LSAN_OPTIONS=suppressions=" + testsupport::sourceDir().string() +
                            "/scripts/lsan-system-libraries.supp:print_suppressions=0 ASAN_OPTIONS=detect_leaks=1 " +
                            TANKER_LEAK_PROBE + " " + mode + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.out += buf.data();
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace

// The suppressions hide the window's system-library leaks and nothing of ours.
TEST(Window, UnderTheSanitizersOnlyOurOwnLeaksFail) {
#ifndef TANKER_SANITIZE
    GTEST_SKIP() << "leaks are only checked in the sanitizer build (scripts/test --sanitize)";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs the tests under Xvfb)";
    Probe clean = runProbe("clean");
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out.find("LeakSanitizer"), std::string::npos) << clean.out;
    Probe leak = runProbe("leak");
    EXPECT_NE(leak.status, 0) << leak.out;
    EXPECT_NE(leak.out.find("detected memory leaks"), std::string::npos) << leak.out;
    EXPECT_NE(leak.out.find("LeakOfOurs"), std::string::npos) << leak.out;
    EXPECT_NE(leak.out.find("28 byte(s) leaked in 1 allocation(s)"), std::string::npos)
        << "exactly our one leak is reported\n" << leak.out;
#endif
}
