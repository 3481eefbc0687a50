#pragma once
// The checks of a parsed command line that need the file system or the content, made before
// anything is created for the run (no folder, store or lock).

#include "apps/tanker-haul/CommandLine.h"

#include <filesystem>
#include <functional>
#include <string>

namespace cmdline {

// Prints one line naming a mistake and the usage; returns the exit status for it.
using UsageError = std::function<int(const std::string& line)>;

// 0 when the run may go on, with the content folder it plays from in `contentDir` (left empty
// for --prefs without --content); else the exit status, after the line that says why.
int CheckBeforeStart(const Args& args, const Declared& declared, const std::filesystem::path& dataDir,
                     std::filesystem::path& contentDir, const UsageError& usageError);

}  // namespace cmdline
