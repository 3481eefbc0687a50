// An installed game, as a player's system holds it after `cmake --install`: it finds its own
// content beside it, wherever the prefix is and whatever folder it is started from.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

using Result = testsupport::CommandResult;

Result shell(const std::string& cmd) { return testsupport::runShell(cmd + " 2>&1"); }

TEST(Install, AnInstalledAndThenMovedGamePlaysWithItsOwnContent) {
    testsupport::TempDir root;
    const auto prefix = root.path() / "usr";
    Result install =
        shell(std::string(TANKER_CMAKE) + " --install " + TANKER_BUILD_DIR + " --prefix " + prefix.string());
    ASSERT_EQ(install.status, 0) << install.out;
    for (const char* file :
         {"bin/tanker-haul", "share/tanker-haul/vehicles.json", "share/tanker-haul/levels/easy.json",
          "share/tanker-haul/Avatars-assets/0.png", "share/applications/tanker-haul.desktop",
          "share/icons/hicolor/256x256/apps/tanker-haul.png", "share/metainfo/org.tankerhaul.game.metainfo.xml",
          "share/locale/de/LC_MESSAGES/tanker-haul.mo", "share/locale/es/LC_MESSAGES/tanker-haul.mo",
          "share/locale/fr/LC_MESSAGES/tanker-haul.mo", "share/locale/pt/LC_MESSAGES/tanker-haul.mo"})
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;

    // Moved as a whole (a copied or relocated install), it still finds its content.
    const auto moved = root.path() / "elsewhere";
    std::filesystem::rename(prefix, moved);
    Result run = shell("cd / && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 " +
                       (moved / "bin/tanker-haul").string() + " --headless --frames 2 --data-dir " +
                       (root.path() / "data").string());
    EXPECT_EQ(run.status, 0) << run.out;
    // Every list has levels, however many the catalogues hold.
    const std::string counts = "catalogues of " + (moved / "share/tanker-haul").string() + ": ";
    const auto at = run.out.find(counts);
    ASSERT_NE(at, std::string::npos) << run.out;
    int easy = 0, hard = 0, free = 0, trucks = 0;
    EXPECT_EQ(std::sscanf(run.out.c_str() + at + counts.size(), "%d EASY, %d HARD and %d FREE levels, %d trucks", &easy,
                          &hard, &free, &trucks),
              4)
        << run.out;
    EXPECT_TRUE(easy > 0 && hard > 0 && free > 0 && trucks > 0) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    // The system's German is read from the catalogue installed beside it.
    EXPECT_NE(run.out.find("texts in de from " + (moved / "share/locale/de/LC_MESSAGES/tanker-haul.mo").string()),
              std::string::npos)
        << run.out;
    std::ifstream entry(moved / "share/applications/tanker-haul.desktop");
    std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
    for (const char* line : {"[Desktop Entry]\n", "Exec=tanker-haul\n", "Icon=tanker-haul\n", "Type=Application\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The software-centre entry is valid as installed, names the desktop entry that starts the game
// and shows the README's pictures.
TEST(Install, TheSoftwareCentreEntryIsValidAndNamesTheGame) {
    testsupport::TempDir root;
    const auto prefix = root.path() / "usr";
    Result install =
        shell(std::string(TANKER_CMAKE) + " --install " + TANKER_BUILD_DIR + " --prefix " + prefix.string());
    ASSERT_EQ(install.status, 0) << install.out;
    const auto entry = prefix / "share/metainfo/org.tankerhaul.game.metainfo.xml";
    if (shell("command -v appstreamcli").status != 0)
        GTEST_SKIP() << "appstreamcli is not installed (scripts/setup installs it)";
    Result check = shell("appstreamcli validate --no-net --strict " + entry.string());
    EXPECT_EQ(check.status, 0) << check.out;
    std::ifstream in(entry);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder was left unfilled:\n" << text;
    EXPECT_NE(text.find("<launchable type=\"desktop-id\">tanker-haul.desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "share/applications/tanker-haul.desktop"));
    for (const auto& picture : std::filesystem::directory_iterator(testsupport::sourceDir() / "docs" / "images"))
        EXPECT_NE(text.find("/" + picture.path().filename().string() + "</image>"), std::string::npos)
            << picture.path().filename() << " is in the README but not in the entry";
}

}  // namespace
