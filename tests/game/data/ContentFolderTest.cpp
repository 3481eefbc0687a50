/*
 * Checks which folder the game takes its content from and how a picture name becomes a file.
 * ContentFolderProblem answers an empty text for a usable folder and otherwise the path with the
 * reason; FindBuiltInContent prefers an installed folder, then a copy beside the binary, then the
 * source tree; PictureFile answers an empty path and logs why. The tests make real folders, links
 * and pipes in a temporary directory, so they need a POSIX file system.
 */
#include "game/data/ContentFolder.h"

#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// The files hold only an empty object, which is enough because the folder check looks for their
// presence and not at their records. Parent folders come first, since the level lists sit in a
// subfolder and a stream does not create one.
void makeContent(const fs::path& dir) {
    for (const std::string& file : game::CatalogueFiles()) {
        fs::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << "{}";
    }
}

TEST(ContentFolder, AFolderCountsOnlyWithEveryCatalogueFile) {
    testsupport::TempDir d;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string problem;  // after the folder's name; empty: usable
    };
    const Case cases[] = {
        {"complete", makeContent, ""},
        {"missing", [](const fs::path&) {}, ": no such folder"},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, ": not a folder"},
        {"empty", [](const fs::path& p) { fs::create_directories(p); },
         ": not a content folder (it lacks levels/easy.json, levels/hard.json, levels/free.json, vehicles.json and "
         "avatars.json)"},
        {"one file a folder",
         [](const fs::path& p) {
             // Starts from a complete folder and swaps one file for a folder of the same name, so
             // an existence check alone would wrongly accept it.
             makeContent(p);
             fs::remove(p / "vehicles.json");
             fs::create_directories(p / "vehicles.json");
         },
         ": not a content folder (it lacks vehicles.json)"},
        {"a link loop",
         [](const fs::path& p) {
             // The two links name each other, so following either never ends and the system gives
             // up with an error. The targets are bare names, which are resolved in the folder that
             // holds the links.
             fs::create_symlink(p.filename().string() + "-b", p);
             fs::create_symlink(p.filename(), p.string() + "-b");
         },
         ": cannot be read (Too many levels of symbolic links)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = d.path() / c.name;
        c.make(dir);
        EXPECT_EQ(game::ContentFolderProblem(dir), c.problem.empty() ? "" : dir.string() + c.problem);
    }
}

TEST(ContentFolder, TheBuiltInContentIsFoundFromTheBinaryFirst) {
    testsupport::TempDir d;
    const fs::path bin = d.path() / "usr/bin";
    fs::create_directories(bin);
    // Candidates are added from the weakest to the strongest, so each new folder has to win over
    // the ones already there.
    const fs::path source = testsupport::sourceDir() / "content";
    EXPECT_EQ(game::FindBuiltInContent(bin), source) << "nothing beside the binary: the build tree's";
    makeContent(bin / "content");
    EXPECT_EQ(game::FindBuiltInContent(bin), bin / "content") << "a copy carried beside the binary";
    makeContent(d.path() / "usr/share/tanker-haul");
    EXPECT_EQ(game::FindBuiltInContent(bin), d.path() / "usr/share/tanker-haul") << "an installed game's";
    EXPECT_EQ(game::BuiltInContentCandidates(bin).back(), source);
}

TEST(ContentFolder, APictureThatCannotBeLoadedIsLoggedAndGivesNoFile) {
    testsupport::TempDir d;
    // This also creates Avatars-assets itself, which the files and links below need.
    fs::create_directories(d.path() / "Avatars-assets/4.png");
    std::ofstream(d.path() / "Avatars-assets/1.png") << "png";
    // A link to its own name is the shortest loop; the next one points at a file that does not
    // exist and must read as missing.
    fs::create_symlink("5.png", d.path() / "Avatars-assets/5.png");
    fs::create_symlink("gone.png", d.path() / "Avatars-assets/6.png");
    // Opening a pipe that nobody writes to would block, and /dev/zero below never ends, so the
    // kind of file has to be checked before anything is read.
    ASSERT_EQ(::mkfifo((d.path() / "Avatars-assets/7.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", d.path() / "Avatars-assets/8.png");
    struct Case {
        const char* picture;
        const char* logged;  // nullptr: found
    };
    // Names are relative to the content folder and carry no extension: "Avatars-assets/1" becomes
    // Avatars-assets/1.png. The last two rows leave the folder, one by climbing and one by an
    // absolute path, and are refused with a message of their own.
    const Case cases[] = {
        {"Avatars-assets/1", nullptr},
        {"Avatars-assets/2", "Avatars-assets/2.png: no such file; drawn as a plain placeholder"},
        {"Avatars-assets/4", "Avatars-assets/4.png: is a folder, not a picture"},
        {"Avatars-assets/5", "Avatars-assets/5.png: cannot be read (Too many levels of symbolic links)"},
        {"Avatars-assets/6", "no such file"},
        {"Avatars-assets/7", "Avatars-assets/7.png: is a named pipe, not a regular file; drawn as a plain placeholder"},
        {"Avatars-assets/8", "Avatars-assets/8.png: is a device, not a regular file; drawn as a plain placeholder"},
        {"../../etc/passwd", "expected a path inside the content folder"},
        {"/etc/passwd", "expected a path inside the content folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        engine::log::Capture log;
        const fs::path file = game::PictureFile(d.path(), c.picture);
        if (!c.logged) {
            EXPECT_EQ(file, d.path() / "Avatars-assets/1.png");
            EXPECT_FALSE(log.contains("picture"));
            continue;
        }
        EXPECT_TRUE(file.empty());
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
}

}  // namespace
