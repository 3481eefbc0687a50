// The game binary as a player or a script runs it.

#include "engine/store/FolderLock.h"
#include "engine/store/SqliteStore.h"
#include "tests/support/ScratchDisk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using Result = testsupport::CommandResult;

// The redirection is pasted after the whole command text, so a command that already redirects
// stdout sends stderr to the same place: "x > /dev/full" becomes "x > /dev/full 2>&1". Otherwise
// both streams arrive merged in the result's text.
Result runCommand(const std::string& command) { return testsupport::runShell(command + " 2>&1"); }

// The arguments go through a shell unquoted: a space splits words, '' passes an empty argument,
// and redirections may be appended. A path with a space in it would have to be quoted by the
// caller.
Result run(const std::string& args) { return runCommand(std::string(TANKER_BINARY) + " " + args); }

}  // namespace

TEST(CommandLine, BadFlagsAndValuesGiveOneLineAndTheUsageWithStatusTwo) {
    // Neither --headless nor a data folder is given here, so these runs rely on the mistake being
    // found before any start. "--data-dir" and "--open-screen" stand last on their command line
    // and so lack their value; "100x100" is well formed but below the 320x240 minimum.
    for (const char* args : {"--bogus", "--frames x", "--frames -3", "--seed nope", "--data-dir", "--window 12x",
                             "--window 100x100", "--window 1280x720x3", "--open-screen"}) {
        Result r = run(args);
        // Status 2 is kept for mistakes on the command line; elsewhere in these tests 1 is a
        // failure to read or write and 3 a data folder already in use.
        EXPECT_EQ(r.status, 2) << args;
        // rfind with start position 0 can match only at the very beginning, so this is a "starts
        // with" check; the same idiom is used throughout.
        EXPECT_EQ(r.out.rfind("tanker-haul: ", 0), 0u) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args;
    }
}

// Every flag mistake: one line that names the flag, then the usage, status 2, and nothing started
// (the data folder is not even made).
// Every start pays for loading the libraries the binary names; the network library and the two
// dozen it brings along are loaded only when the game first checks an address or fetches.
TEST(CommandLine, TheNetworkLibraryIsNotLoadedAtStart) {
    // With this variable set, the dynamic loader of glibc prints the shared libraries the binary
    // needs, direct and indirect, and exits before main runs. A library opened later with dlopen
    // is not in that list, which is what makes late loading testable here.
    const Result loaded = runCommand("LD_TRACE_LOADED_OBJECTS=1 " + std::string(TANKER_BINARY));
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    // A library that must be there proves the list was really printed; with empty output the
    // checks for absent names below would pass for nothing.
    EXPECT_NE(loaded.out.find("libSDL2"), std::string::npos) << loaded.out;
    // The names carry no suffix or version, so a substring search finds whichever version is
    // installed.
    for (const char* library : {"libcurl", "libssl", "libgnutls", "libkrb5", "libldap"})
        EXPECT_EQ(loaded.out.find(library), std::string::npos) << library << " is loaded at start";
}

// Nor is the model library, the largest the game uses, with the two it brings: the first model
// read loads it (on the helper thread that builds a window run's first scene).
TEST(CommandLine, TheModelLibraryIsNotLoadedAtStart) {
    // The same loader listing as for the network library. Linking the model library directly, or
    // through another library the binary names, would bring it back into this list.
    const Result loaded = runCommand("LD_TRACE_LOADED_OBJECTS=1 " + std::string(TANKER_BINARY));
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_NE(loaded.out.find("libSDL2"), std::string::npos) << loaded.out;
    for (const char* library : {"libassimp", "libdraco", "libminizip"})
        EXPECT_EQ(loaded.out.find(library), std::string::npos) << library << " is loaded at start";
}

// The log's library and its formatter are built in: two shared libraries fewer to load.
TEST(CommandLine, TheLogLibraryIsBuiltIn) {
    // Code linked statically into the binary has no entry in the loader's list, so a build that
    // switches to the shared variants fails here.
    const Result loaded = runCommand("LD_TRACE_LOADED_OBJECTS=1 " + std::string(TANKER_BINARY));
    ASSERT_EQ(loaded.status, 0) << loaded.out;
    EXPECT_NE(loaded.out.find("libSDL2"), std::string::npos) << loaded.out;
    for (const char* library : {"libspdlog", "libfmt"})
        EXPECT_EQ(loaded.out.find(library), std::string::npos) << library << " is loaded at start";
}

TEST(CommandLine, EachUnsoundValueIsOneLineAndTheUsageBeforeAnythingStarts) {
    testsupport::TempDir d;
    // The path is named but not created. Its absence after a run is the evidence that the game
    // stopped before making its data folder.
    const std::string data = (d.path() / "data").string();
    std::filesystem::create_directories(d.path() / "empty");
    // Four of the five required files are made as regular files and the fifth, levels/easy.json,
    // as a named pipe, so the expected message can name the pipe alone. Opening a pipe for reading
    // blocks until a writer appears, so its type has to be found out before it is opened.
    std::filesystem::create_directories(d.path() / "piped/levels");
    for (const char* file : {"levels/hard.json", "levels/free.json", "vehicles.json", "avatars.json"})
        std::ofstream(d.path() / "piped" / file) << "{}";
    ::mkfifo((d.path() / "piped/levels/easy.json").c_str(), 0600);
    std::ofstream(d.file("plain.txt")) << "not a folder";
    struct Case {
        std::string args;
        std::string line;  // how the first line starts, after "tanker-haul: "
    };
    // The expected text is a prefix, so some entries stop before the "got" part. Several values
    // sit one step past a limit: 18446744073709551616 is 2^64, 10000001 is one over the frame
    // limit, and EASY:12 follows the last index, 11. The height 4294967536 is 2^32 + 240, which
    // would wrap to the sound height 240. The store path with ".." must be recognised although the
    // data folder does not exist yet.
    const Case cases[] = {
        {"--seed -1", "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {"--seed 18446744073709551616", "--seed: expected a whole number from 0 to 18446744073709551615"},
        {"--seed 0x10", "--seed: expected a whole number"},
        {"--seed 1e3", "--seed: expected a whole number"},
        {"--seed ''", "--seed: expected a whole number"},
        {"--frames 10000001", "--frames: expected a whole number of frames from 0 to 10000000, got '10000001'"},
        {"--frames 99999999999999999999999", "--frames: expected a whole number of frames"},
        {"--frames 1.5", "--frames: expected a whole number of frames"},
        {"--frames ''", "--frames: expected a whole number of frames"},
        {"--data-dir ''", "--data-dir: must not be empty"},
        {"--log ''", "--log: must not be empty"},
        {"--log " + data + "/prefs.db", "--log: '" + data + "/prefs.db' is the store of the player's progress"},
        {"--log " + data + "/../data/prefs.db-wal", "--log: '" + data + "/../data/prefs.db-wal' is the store"},
        {"--content ''", "--content: must not be empty"},
        {"--content " + d.file("missing"), "--content: " + d.file("missing") + ": no such folder"},
        {"--content " + d.file("plain.txt"), "--content: " + d.file("plain.txt") + ": not a folder"},
        {"--content " + d.file("empty"), "--content: " + d.file("empty") +
                                             ": not a content folder (it lacks levels/easy.json, levels/hard.json, "
                                             "levels/free.json, vehicles.json and avatars.json)"},
        {"--content " + d.file("piped"),
         "--content: " + d.file("piped") +
             ": not a content folder (levels/easy.json is a named pipe, not a regular file)"},
        {"--scene Nowhere", "--scene: no scene 'Nowhere' (known: "},
        {"--scene ''", "--scene: no scene ''"},
        {"--quality ULTRA", "--quality: expected LOW, MEDIUM or HIGH, got 'ULTRA'"},
        {"--driver pro", "--driver: expected expert or novice, got 'pro'"},
        {"--level HARD", "--level: expected MODE:INDEX with MODE one of EASY, HARD, FREE, got 'HARD'"},
        {"--level EASY:-1", "--level: expected MODE:INDEX with MODE one of EASY, HARD, FREE, got 'EASY:-1'"},
        // The content's EASY list has 12 levels, 0 to 11: counted before any folder is made.
        {"--scene GamePlay --level EASY:12", "--level: there is no level 12 in EASY (it has 12, 0 to 11)"},
        {"--autoplay EASY:-1", "--autoplay: expected MODE:INDEX with MODE one of EASY, HARD, FREE, got 'EASY:-1'"},
        {"--autoplay EASY:12", "--autoplay: there is no level 12 in EASY (it has 12, 0 to 11)"},
        {"--autoplay FREE:999999", "--autoplay: there is no level 999999 in FREE (it has 6, 0 to 5)"},
        {"--autoplay ''", "--autoplay: expected MODE:INDEX with MODE one of EASY, HARD, FREE, got ''"},
        {"--autoplay EASY:0 --autoplay-all", "--autoplay excludes --autoplay-all"},
        {"--autoplay-all --autoplay EASY:0", "--autoplay excludes --autoplay-all"},
        {"--open-screen Nowhere", "--open-screen: no screen 'Nowhere' (known: PackageMain, "},
        {"--open-screen None", "--open-screen: no screen 'None'"},
        {"--open-screen ''", "--open-screen: no screen ''"},
        // 4294967616 is 2^32 + 320: read into an int it would wrap round to a sound width.
        {"--window 4294967616x720",
         "--window: expected a size such as 1280x720 (320x240 to 7680x4320), got '4294967616x720'"},
        {"--window 1280x4294967536", "--window: expected a size such as 1280x720"},
        {"--window -1280x720", "--window: expected a size such as 1280x720"},
        {"--window +1280x720", "--window: expected a size such as 1280x720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // The case's arguments come last, so for "--data-dir ''" the flag is given twice and the
        // empty second value must still be refused.
        Result r = run("--headless --data-dir " + data + " " + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out.rfind("tanker-haul: " + c.line, 0), 0u) << r.out.substr(0, r.out.find('\n'));
        EXPECT_NE(r.out.find("\nUsage: tanker-haul"), std::string::npos);
        // Starting at position 1 skips the message that opens the output, so any further line with
        // the program's prefix is found. The usage line does not count, since it must not have a
        // colon after the name.
        EXPECT_EQ(r.out.find("tanker-haul: ", 1), std::string::npos) << "one line only";
        // All cases share this path, so a folder made by one case also fails the cases after it;
        // the first failure in the list is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(data)) << "nothing started";
    }
}

TEST(CommandLine, SoundValuesAtTheirLimitsRun) {
    testsupport::TempDir d;
    testsupport::TempDir content;
    // A private copy of the content lets the --content runs show by the logged path which folder
    // was read, since the files themselves are the same as in the source tree.
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    // All runs share one data folder on purpose: the --prefs listing at the end looks at what all
    // of them together have stored.
    const std::string base = "--headless --data-dir " + d.path().string() + " ";
    struct Case {
        std::string args;
        const char* logged;
    };
    // These are the accepted neighbours of the refused values: 18446744073709551615 is 2^64 - 1,
    // zero frames is a valid run, 007 is read as a number with leading zeros while 0x10 is not,
    // and quality names match in either case.
    const Case cases[] = {
        {"--frames 0 --seed 18446744073709551615", "ran 0 frames"},
        {"--frames 3 --seed 007", "ran 3 frames"},
        {"--frames 3 --quality high", "quality level 5 for this run"},
        {"--frames 3 --quality LOW", "quality level 1 for this run"},
        {"--frames 30 --scene GamePlay", "last scene 'GamePlay'"},
        {"--frames 3 --content " + content.path().string(), "catalogues of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = run(base + c.args);
        EXPECT_EQ(r.status, 0) << r.out;
        // The text may come from the log or from the summary, as both streams are merged.
        EXPECT_NE(r.out.find(c.logged), std::string::npos) << r.out;
    }
    // The loop looked only for the words "catalogues of"; this run also checks that the folder
    // named is the copy and that its 12 EASY levels were counted.
    Result own = run(base + "--frames 1 --content " + content.path().string());
    EXPECT_NE(own.out.find("catalogues of " + content.path().string() + ": 12 EASY"), std::string::npos) << own.out;
    // Two of the runs above set a quality on this same folder, so an override written to the store
    // would be listed here.
    Result prefs = run(base + "--prefs");
    EXPECT_EQ(prefs.out.find("GRAPHICS_QUALITY"), std::string::npos) << "a quality from the command line is not stored";
}

TEST(CommandLine, AnOutputThatCannotBeWrittenIsAFailure) {
    testsupport::TempDir d;
    // The elements of a braced list in a range-for must share one type, hence the explicit
    // std::string around the literals next to the concatenated one.
    for (const std::string& args : {std::string("--version"), std::string("--help"),
                                    "--headless --autopilot --frames 10 --data-dir " + d.path().string()}) {
        SCOPED_TRACE(args);
        // Writes to /dev/full fail with "no space left". Buffered output may report that only when
        // it is flushed, so the exit status has to depend on the flush too, not just on the print
        // calls.
        EXPECT_EQ(run(args + " > /dev/full").status, 1);
        // The same arguments with a working output must give 0, which ties the failure above to
        // the output and not to the arguments.
        EXPECT_EQ(run(args + " > /dev/null").status, 0);
    }
}

TEST(CommandLine, TheDeveloperOptionAndAStartScreenRunHeadless) {
    testsupport::TempDir d;
    // A successful exit shows that Garage is accepted as a screen name without a window and
    // together with --developer; the output is not examined further.
    Result r = run("--headless --frames 20 --developer --open-screen Garage --data-dir " + d.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    // A screen that does not exist is a mistake on the command line, refused before the game starts.
    Result unknown = run("--headless --frames 20 --open-screen NoSuchScreen --data-dir " + d.path().string());
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out.rfind("tanker-haul: --open-screen: no screen 'NoSuchScreen'", 0), 0u) << unknown.out;
}

TEST(CommandLine, VersionAndHelp) {
    Result v = run("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("tanker-haul ", 0), 0u);
    Result h = run("--help");
    EXPECT_EQ(h.status, 0);
    // The space after "--frames N " and "--seed N " makes sure the value is called just N and not
    // by a longer word that begins with N.
    for (const char* flag : {"--headless", "--data-dir DIR", "--frames N ", "--prefs", "--seed N ", "--log FILE",
                             "--content DIR", "--scene NAME", "--quality LOW|MEDIUM|HIGH", "--version"})
        EXPECT_NE(h.out.find(flag), std::string::npos) << flag;
    EXPECT_EQ(h.out.find(":N"), std::string::npos) << "value names are plain words\n" << h.out;
    // Full equality, with the newline, and with stderr merged in: a stray log line printed by
    // --version would fail this.
    EXPECT_EQ(v.out, std::string("tanker-haul ") + TANKER_VERSION + "\n") << "the version the update check compares";
}

TEST(CommandLine, AFirstLaunchStoresTheStartingUnlocksThatPrefsLists) {
    testsupport::TempDir d;
    Result play = run("--headless --frames 30 --data-dir " + d.path().string());
    ASSERT_EQ(play.status, 0) << play.out;
    // The listing is a second process, so what it shows must have reached the disk and not just
    // the first run's memory.
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    ASSERT_EQ(prefs.status, 0);
    // The newline after the 1 pins the whole value: "=10" would not match.
    for (const char* line : {"EASYLevel0Unlocked=1\n", "HARDLevel0Unlocked=1\n", "Vehicle0Unlocked=1\n"})
        EXPECT_NE(prefs.out.find(line), std::string::npos) << prefs.out;
}

TEST(CommandLine, HeadlessRunLogsTheAdvertRequestsAndTheLogFlagWritesAFile) {
    testsupport::TempDir d;
    std::string logFile = d.file("run.log");
    Result r = run("--headless --frames 200 --seed 3 --data-dir " + d.path().string() + " --log " + logFile);
    ASSERT_EQ(r.status, 0) << r.out;
    // The run has ended by now, so its log file is complete; the checks below read this file and
    // not the captured output.
    std::ifstream in(logFile);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line :
         {"AdMob sandbox started", "ZQ LOG - Admob - Request Rectangle", "ZQ LOG - Requesting Banner0",
          "ZQ LOG - Requesting Interstitial0", "ZQ LOG - Requesting Rewarded0"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(CommandLine, ADamagedStoreIsSetAsideAndTheGameStarts) {
    testsupport::TempDir d;
    {
        // The stream lives in its own block so that the bytes are flushed and the file is closed
        // before the game opens it.
        std::ofstream bad(d.file("prefs.db"), std::ios::binary);
        // The fill has the size of a common database page but lacks the header text an SQLite file
        // starts with, so it cannot be opened as a database.
        bad << std::string(4096, '\x5a');
    }
    Result r = run("--headless --frames 30 --data-dir " + d.path().string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("damaged"), std::string::npos) << r.out;
    // The name the file is moved to has a varying end after "prefs.db.damaged-", so the folder is
    // searched for a name that begins that way.
    bool setAside = false;
    for (const auto& e : std::filesystem::directory_iterator(d.path()))
        setAside = setAside || e.path().filename().string().find("prefs.db.damaged-") == 0;
    EXPECT_TRUE(setAside);
    // Finding the starting unlock shows that a new, readable store took the damaged one's place,
    // rather than the run merely having played without one.
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos);
}

TEST(CommandLine, HeadlessAutopilotPrintsWhatHappened) {
    testsupport::TempDir d;
    const auto content = testsupport::playableContent(d.path());
    // No --frames is given: the run has to end by itself once the autopilot is done.
    Result r = run("--headless --autopilot --data-dir " + d.path().string() + " --content " + content.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Autopilot: finished"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("levels won: 1"), std::string::npos);
}

namespace {

// Passing an error code makes a missing folder give an empty set instead of an exception. An empty
// set therefore means "missing" or "empty", and a caller that must tell them apart has to check
// for existence itself.
std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
    return out;
}

}  // namespace

TEST(CommandLine, ASecondGameOnTheSameFolderSaysSoAndExitsWithStatusThree) {
    testsupport::TempDir d;
    // This first run creates the store with its starting unlocks, which the listing at the end
    // expects to find.
    ASSERT_EQ(run("--headless --frames 5 --data-dir " + d.path().string()).status, 0);
    // Held here just as a running game holds it.
    engine::FolderLock running = engine::FolderLock::acquire(d.path());
    // The lock object stays in scope to the end of the test. If it were not held, the next run
    // would simply play and its status would say nothing about the refusal.
    ASSERT_EQ(running.outcome(), engine::FolderLock::Outcome::Held);
    Result second = run("--headless --frames 5 --data-dir " + d.path().string());
    EXPECT_EQ(second.status, 3) << second.out;
    // Full equality rules out the usage text and log lines: a folder in use is not treated as a
    // mistake on the command line.
    EXPECT_EQ(second.out, "tanker-haul: a game is already running with the data folder " + d.path().string() +
                              "; close it first\n");
    // The running game's latest write is still in its write-ahead log; the listing sees it.
    auto store = engine::SqliteStore::open(d.path() / "prefs.db");
    ASSERT_NE(store, nullptr);
    // The store is left open while --prefs runs. Closing the last SQLite connection normally moves
    // the write-ahead log into the main file, and then the listing would no longer have to read
    // the log.
    ASSERT_TRUE(store->setInt("COINS", 4242));
    Result prefs = run("--prefs --data-dir " + d.path().string());
    // Listing succeeds while the lock is held, so --prefs must not require the folder lock; a game
    // run in the same state ends with 3.
    EXPECT_EQ(prefs.status, 0) << prefs.out;
    EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos);
    EXPECT_NE(prefs.out.find("COINS=4242"), std::string::npos) << prefs.out;
}

TEST(CommandLine, FourGamesStartedAtOnceOnAFreshFolderNeverPlayFromMemory) {
    for (int round = 0; round < 3; ++round) {
        testsupport::TempDir d;
        const std::string dir = (d.path() / "data").string();
        std::string cmd;
        for (int i = 0; i < 4; ++i)
            cmd += std::string(TANKER_BINARY) + " --headless --frames 5 --data-dir " + dir + " > " +
                   d.file("out" + std::to_string(i)) + " 2>&1; echo $? > " + d.file("rc" + std::to_string(i)) + " & ";
        ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
        int played = 0;
        for (int i = 0; i < 4; ++i) {
            std::ifstream rcIn(d.file("rc" + std::to_string(i)));
            // If the status file is missing or empty, nothing is extracted and -1 remains, which
            // the check below rejects.
            int rc = -1;
            rcIn >> rc;
            std::ifstream outIn(d.file("out" + std::to_string(i)));
            const std::string out((std::istreambuf_iterator<char>(outIn)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(rc == 0 || rc == 3) << rc << "\n" << out;
            // A game that falls back to an in-memory store still exits with 0, so the status alone
            // would hide lost progress; the output has to be searched for it.
            EXPECT_EQ(out.find("in-memory"), std::string::npos) << out;
            EXPECT_EQ(out.find("cannot be saved"), std::string::npos) << out;
            // The comparison adds 1 for a run that played and 0 for one that was turned away with
            // status 3.
            played += rc == 0;
        }
        EXPECT_GE(played, 1);
        Result prefs = run("--prefs --data-dir " + dir);
        EXPECT_NE(prefs.out.find("Vehicle0Unlocked=1"), std::string::npos) << prefs.out;
    }
}

TEST(CommandLine, PrefsOnlyReadsAndFailsClearlyWithoutAReadableStore) {
    struct Case {
        const char* name;
        // Setup receives the path of a data folder that does not exist yet and decides whether to
        // create it, so "no folder" and "an empty folder" can be separate cases.
        std::function<void(const std::filesystem::path&)> setup;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"no folder", [](const std::filesystem::path&) {}, 1, "prefs.db does not exist"},
        {"a folder without a store", [](const std::filesystem::path& dir) { std::filesystem::create_directory(dir); },
         1, "prefs.db does not exist"},
        {"a damaged store",
         [](const std::filesystem::path& dir) {
             run("--headless --frames 5 --data-dir " + dir.string());
             // An SQLite file is a whole number of pages of at least 512 bytes, so cutting 10
             // bytes leaves a length that cannot be right, even though the header is intact.
             std::filesystem::resize_file(dir / "prefs.db", std::filesystem::file_size(dir / "prefs.db") - 10);
         },
         1, "prefs.db is damaged (its size of"},
        {"a store whose last good copy is older",
         [](const std::filesystem::path& dir) {
             run("--headless --frames 5 --data-dir " + dir.string());
             run("--headless --frames 5 --data-dir " + dir.string());
             // The extra text makes the copy differ from anything a fresh backup would contain. If
             // --prefs refreshed the copy, the comparison at the end of the loop would notice.
             std::ofstream(dir / "prefs.db.last-good", std::ios::app) << "kept as it is";
         },
         0, "EASYLevel0Unlocked=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir d;
        const auto dir = d.path() / "data";
        c.setup(dir);
        // Taken after the setup and before the listing, so files made by the setup's own game runs
        // count as the starting state.
        const auto before = namesIn(dir);
        std::string lastGood;
        // The condition is the stream itself: where no copy exists the block is skipped and
        // lastGood stays empty.
        if (std::ifstream in{dir / "prefs.db.last-good", std::ios::binary}) {
            lastGood.assign(std::istreambuf_iterator<char>(in), {});
        }
        Result r = run("--prefs --data-dir " + dir.string());
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        if (c.status != 0) {
            EXPECT_EQ(r.out.rfind("tanker-haul: cannot list the saved progress: ", 0), 0u) << r.out;
        }
        // Comparing names catches side files left by opening the database, and also a damaged
        // store being moved aside: a game run does that, but the listing must not.
        EXPECT_EQ(namesIn(dir), before);
        // The set is empty both for a missing and for an empty folder, so the case name decides.
        // For "no folder" both sides of the "or" are false and the folder must still be absent;
        // for "a folder without a store" the name differs and it must still exist.
        EXPECT_EQ(std::filesystem::exists(dir), !before.empty() || std::string(c.name) != "no folder");
        // A copy that vanished would skip this block, but the comparison of names above has
        // already reported it.
        if (std::ifstream in{dir / "prefs.db.last-good", std::ios::binary}) {
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), lastGood);
        }
    }
}

TEST(CommandLine, AGameOnAReadOnlyOrFullDiskPlaysAndSaysProgressIsNotSaved) {
    struct Case {
        const char* name;
        std::function<void(testsupport::ScratchDisk&)> setup;
        const char* said;
    };
    const Case cases[] = {
        {"read-only", [](testsupport::ScratchDisk& disk) { ASSERT_TRUE(disk.setReadOnly(true)); },
         "Progress will not be saved: no permission to write in "},
        {"full", [](testsupport::ScratchDisk& disk) { disk.fill(); }, "Progress cannot be saved: the disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The disk is made inside the loop, so neither case inherits the read-only or full state
        // of the other.
        testsupport::ScratchDisk disk(512 * 1024);
        // Where no scratch disk can be had, the whole test is skipped with the reason, including
        // the cases still to come.
        if (!disk.ok()) GTEST_SKIP() << disk.why();
        const std::string dir = (disk.path() / "data").string();
        // Two ordinary runs come first so that a store with the starting unlocks exists before the
        // disk turns read-only or full. The third run then meets existing progress that it can
        // read but not update.
        ASSERT_EQ(run("--headless --frames 5 --data-dir " + dir).status, 0);
        ASSERT_EQ(run("--headless --frames 5 --data-dir " + dir).status, 0);
        c.setup(disk);
        Result r = run("--headless --frames 5 --data-dir " + dir);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // The disk is still read-only or full here, so the listing has to work without writing
        // anything beside the store.
        Result prefs = run("--prefs --data-dir " + dir);
        EXPECT_EQ(prefs.status, 0) << prefs.out;
        EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos) << prefs.out;
    }
}

TEST(CommandLine, AutoplayPlaysOneLevelAndEndsWithAJsonLine) {
    testsupport::TempDir d;
    const std::string dir = " --data-dir " + d.path().string() + " --log " + (d.path() / "log.txt").string();
    Result r = run("--headless --autoplay EASY:0" + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    // The last brace in the output is taken as the start of the result. This holds as long as the
    // JSON object is flat; a nested object would make the cut too late.
    const auto last = r.out.find_last_of('{');
    ASSERT_NE(last, std::string::npos) << r.out;
    const std::string line = r.out.substr(last);
    for (const char* field : {"\"mode\":\"EASY\"", "\"level\":0", "\"result\":\"win\"",
                              "\"stars\":", "\"coins\":", "\"time_left\":", "\"sim_seconds\":", "\"wall_seconds\":"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    EXPECT_EQ(line.find("\"driver\""), std::string::npos) << "the expert's line is as it always was: " << line;
    Result prefs = run("--headless --prefs --data-dir " + d.path().string());
    // The game was won at EASY:0, and the unlock of the following index, 1, is the stored trace of
    // that win.
    EXPECT_NE(prefs.out.find("EASYLevel1Unlocked=1"), std::string::npos) << "the win is stored";

    // A new player at the wheel says so on its line.
    Result n = run("--headless --autoplay EASY:0 --driver novice --seed 3" + dir);
    EXPECT_EQ(n.status, 0) << n.out;
    EXPECT_NE(n.out.substr(n.out.find_last_of('{')).find("\"driver\":\"novice\""), std::string::npos) << n.out;

    // In order: no index, an unknown mode, an index past the end of the list, and two flags that
    // exclude one another.
    for (const char* bad :
         {"--autoplay EASY", "--autoplay MEDIUM:1", "--autoplay EASY:99", "--autoplay EASY:0 --autoplay-all"}) {
        Result b = run(std::string("--headless ") + bad + dir);
        EXPECT_EQ(b.status, 2) << bad << "\n" << b.out;
        EXPECT_NE(b.out.find("tanker-haul: "), std::string::npos) << bad;
    }
}

namespace {

// Runs the binary with a bound on how long it may take (a run that hangs is ended and reads as
// status 124), so a test of what used to hang fails instead of stalling the suite.
Result runBounded(const std::string& args) {
    // After 60 seconds timeout sends a terminate signal, and 5 seconds later a kill if the process
    // is still there. Either way the status differs from the 0, 1 or 2 the callers expect.
    return runCommand("timeout --kill-after=5 60 " + std::string(TANKER_BINARY) + " " + args);
}

}  // namespace

// A pipe in place of the store or of a level file is named, and the game neither waits on it nor
// takes it for a damaged file.
TEST(CommandLine, APipeAsTheStoreOrALevelFileIsNamedAndNothingHangs) {
    testsupport::TempDir d;
    const auto data = d.path() / "data";
    std::filesystem::create_directories(data);
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo((data / "prefs.db").c_str(), 0600), 0);
    const std::string pipe = (data / "prefs.db").string() + " is a named pipe, not a regular file";

    Result prefs = runBounded("--prefs --data-dir " + data.string());
    EXPECT_EQ(prefs.status, 1) << prefs.out;
    EXPECT_EQ(prefs.out, "tanker-haul: cannot list the saved progress: " + pipe + "\n");

    // The two uses differ on purpose: the listing has nothing to show without a store and fails
    // with 1, while a game can go on in memory and ends with 0.
    Result play = runBounded("--headless --frames 5 --data-dir " + data.string());
    EXPECT_EQ(play.status, 0) << play.out;
    EXPECT_NE(play.out.find("prefs.db cannot be used (" + pipe + "); playing on with an in-memory store"),
              std::string::npos)
        << play.out;
    // Had the pipe been handled like a damaged store, moved aside and replaced, a regular file
    // would now stand under this name.
    EXPECT_FALSE(std::filesystem::is_regular_file(data / "prefs.db")) << "the pipe is left where it is";

    testsupport::TempDir content;
    std::filesystem::copy(testsupport::sourceDir() / "content", content.path(),
                          std::filesystem::copy_options::recursive);
    const auto level = content.path() / "levels/easy/level01.json";
    // The real level file has to go first, because mkfifo fails when the name is already taken.
    std::filesystem::remove(level);
    ASSERT_EQ(::mkfifo(level.c_str(), 0600), 0);
    // A different data folder keeps the piped store of the first half out of these runs, so the
    // level file is the one thing wrong.
    const std::string base =
        "--headless --data-dir " + (d.path() / "other").string() + " --content " + content.path().string();
    Result autoplay = runBounded(base + " --autoplay EASY:0");
    // EASY:0 is a valid index in the list, but autoplay has nothing to play without a readable
    // level, so it is refused like a bad argument.
    EXPECT_EQ(autoplay.status, 2) << autoplay.out;
    EXPECT_NE(autoplay.out.find("levels/easy/level01.json: the level file is a named pipe, not a regular file"),
              std::string::npos)
        << autoplay.out;
    Result scene = runBounded(base + " --scene GamePlay --level EASY:0 --frames 5");
    // Started through --scene, the same level file is reported in the output and the run still
    // completes its frames.
    EXPECT_EQ(scene.status, 0) << scene.out;
    EXPECT_NE(scene.out.find("the level file is a named pipe"), std::string::npos) << scene.out;
}

// A standard stream the caller closed is not taken over by the files the game opens: the summary
// meant for stdout never lands in the folder's lock or the store.
TEST(CommandLine, ClosedStandardStreamsAreNotTakenByTheGamesFiles) {
    testsupport::TempDir d;
    const auto data = d.path() / "data";
    // Three combinations: stdout alone, stdout and stderr, and all three standard streams.
    for (const char* closing : {">&-", ">&- 2>&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closing);
        // The command is built by hand because run() appends 2>&1, which the shell cannot carry
        // out once stdout is closed.
        const std::string cmd = std::string(TANKER_BINARY) + " --headless --autopilot --frames 10 --data-dir " +
                                data.string() + " " + closing;
        // A newly opened file gets the lowest free descriptor. With stdout closed that can be 1,
        // and anything printed to stdout would then be written into that file.
        const int raw = std::system(cmd.c_str());
        // The status from system() is an encoded wait status; the exit code in it is meaningful
        // only if the process ended normally.
        ASSERT_TRUE(WIFEXITED(raw));
        // A closed stdout is accepted with 0, unlike an open one that cannot be written, which
        // gives 1.
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        for (const char* name : {"prefs.db.lock", "prefs.db", "prefs.db.last-good"}) {
            std::ifstream in(data / name, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // "Autopilot:" marks the summary and "[info]" a log line, so both kinds of stray
            // output are looked for. A file that does not exist reads as empty text and passes.
            EXPECT_EQ(text.find("Autopilot:"), std::string::npos) << name;
            EXPECT_EQ(text.find("[info]"), std::string::npos) << name;
        }
        // Beyond the text search, the store must still open and list its unlocks. The folder is
        // shared by the three rounds, so later rounds also start from what earlier ones left.
        Result prefs = run("--prefs --data-dir " + data.string());
        EXPECT_EQ(prefs.status, 0) << prefs.out;
        EXPECT_NE(prefs.out.find("EASYLevel0Unlocked=1"), std::string::npos) << prefs.out;
    }
}
