#include "apps/tanker-haul/StartChecks.h"

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "game/autopilot/Autoplay.h"
#include "game/data/ContentFolder.h"
#include "game/data/ContentLoader.h"

#include <iostream>
#include <system_error>
#include <utility>

namespace cmdline {

namespace {

// The log must never be written over the player's progress: the store or one of its side files.
bool IsStoreFile(const std::filesystem::path& log, const std::filesystem::path& dataDir) {
    std::error_code ec;
    const auto target = std::filesystem::weakly_canonical(std::filesystem::absolute(log, ec), ec);
    if (ec) return false;
    const std::string store = engine::kPrefsFileName;
    for (const std::string& name : {store, store + "-wal", store + "-shm", store + "-journal", store + ".last-good"}) {
        std::error_code e2;
        const auto file = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir / name, e2), e2);
        if (!e2 && file == target) return true;
    }
    return false;
}

// The folder given with --content, or the built-in one; 0 when there is one to play from.
int FindContent(const Args& a, std::filesystem::path& contentDir, const UsageError& usageError) {
    if (!a.contentDir.empty()) {
        contentDir = a.contentDir;
        if (std::string problem = game::ContentFolderProblem(contentDir); !problem.empty())
            return usageError("--content: " + problem);
    } else if (!a.prefs) {
        contentDir = game::FindBuiltInContent(game::ExecutableDir());
        if (contentDir.empty()) {
            std::string tried;
            for (const auto& c : game::BuiltInContentCandidates(game::ExecutableDir()))
                tried += (tried.empty() ? "" : ", ") + c.string();
            std::cerr << "tanker-haul: the game's content folder was not found (looked in " << tried
                      << "); give one with --content DIR\n";
            return 2;
        }
    }
    return 0;
}

// A level named on the command line must exist before anything is made for the run: its mode's
// list is counted from the content (quietly; the game reports the catalogues' mistakes itself).
int CheckNamedLevels(const Args& a, const Declared& declared, const std::filesystem::path& contentDir,
                     const UsageError& usageError) {
    for (const auto& [option, text] : {std::pair{declared.autoplay, a.autoplay}, std::pair{declared.level, a.level}}) {
        if (option->count() == 0 || a.prefs) continue;
        const auto target = game::ParseAutoplayTarget(text);
        engine::log::silence();
        const std::size_t count = game::ContentLoader(contentDir).loadLevels(target->mode).size();
        engine::log::toStderr();
        if (static_cast<std::size_t>(target->index) >= count) {
            const std::string mode = game::LevelTypeName(target->mode);
            return usageError(
                option->get_name() + ": there is no level " + std::to_string(target->index) + " in " + mode +
                (count == 0 ? std::string(" (it has no levels)")
                            : " (it has " + std::to_string(count) + ", 0 to " + std::to_string(count - 1) + ")"));
        }
    }
    return 0;
}

}  // namespace

int CheckBeforeStart(const Args& a, const Declared& declared, const std::filesystem::path& dataDir,
                     std::filesystem::path& contentDir, const UsageError& usageError) {
    if (!a.logFile.empty() && IsStoreFile(a.logFile, dataDir))
        return usageError("--log: '" + a.logFile + "' is the store of the player's progress; choose another file");
    if (int status = FindContent(a, contentDir, usageError); status != 0) return status;
    return CheckNamedLevels(a, declared, contentDir, usageError);
}

}  // namespace cmdline
