/*
 * Names the files kept beside a store and renames a store together with its side files. Both
 * naming functions append to the whole file name, so their results stay in the store's folder.
 * damagedPath only picks a free name and moveAside does the renaming without looking at what the
 * target holds, so a target chosen by the first is what keeps the second from overwriting.
 */
#include "engine/store/StoreFiles.h"

#include <ctime>
#include <system_error>

namespace engine::storefiles {
namespace {

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path withSuffix(const std::filesystem::path& p, const std::string& suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// Links are not followed, so a dangling link counts as taken. Side files count too, because
// moveAside would rename onto them.
bool taken(const std::filesystem::path& p) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return true;
    for (const char* side : kSideSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(p, side), ec))) return true;
    return false;
}

}  // namespace

std::filesystem::path lastGoodPath(const std::filesystem::path& file) { return withSuffix(file, ".last-good"); }

std::filesystem::path damagedPath(const std::filesystem::path& file, std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Appended rather than concatenated with +: GCC 12 at -O3 warns falsely (-Wrestrict) inside
    // std::string's operator+, which breaks release builds with warnings as errors.
    std::string suffix = ".damaged-";
    suffix.append(stamp);
    std::filesystem::path base = withSuffix(file, suffix);
    std::filesystem::path candidate = base;
    // The count goes onto base, not onto the last candidate: a second clash gives "-3", not
    // "-2-3".
    for (int n = 2; taken(candidate); ++n) {
        std::string count = "-";
        count.append(std::to_string(n));
        candidate = withSuffix(base, count);
    }
    return candidate;
}

// The main file goes first: if that fails, the side files are untouched, but a later failure
// returns false with it already moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* side : kSideSuffixes) {
        std::filesystem::path from = withSuffix(file, side);
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        std::filesystem::rename(from, withSuffix(target, side), ec);
        if (ec) {
            // A side file left behind would be replayed into the next file of this name.
            error = from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace engine::storefiles
