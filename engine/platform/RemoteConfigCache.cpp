/*
 * Keeps one set of settings in a file, read back under a size limit and parsed by the same
 * ConfigValues code as a fresh answer. Storing writes a numbered temporary file beside the target
 * and renames it over. Failures are returned with a reason.
 */
#include "engine/platform/RemoteConfigCache.h"

#include "engine/core/RegularFile.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

RemoteConfigCache::RemoteConfigCache(std::string path, std::size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::optional<ConfigValues> RemoteConfigCache::load(std::string* why) const {
    if (why) why->clear();
    if (path_.empty()) return std::nullopt;
    const files::ReadResult file = files::readRegularFile(path_, maxBytes_);
    if (file.missing) return std::nullopt;
    if (!file.ok()) {
        if (why) *why = "it " + file.problem;
        return std::nullopt;
    }
    std::string reason;
    auto values = ConfigValues::parse(file.bytes, &reason);
    if (!values && why) *why = "its content is " + reason;
    return values;
}

bool RemoteConfigCache::store(const ConfigValues& values, std::string* why) const {
    if (path_.empty()) return true;
    // Two fetches may overlap for a moment (a cancelled one still finishing), so each writes its
    // own temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path target(path_);
    fs::path temp = target;
    // The first write in a process ends in .tmp0, the next in .tmp1; staying in the target's
    // directory keeps the rename within one directory.
    temp += ".tmp" + std::to_string(counter++);
    std::error_code ec;
    // An error here is not reported by itself: the file then fails to open, and the check after
    // close() catches that.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << values.topAsJsonText();
        // Closed before the check, because buffered bytes may fail to be written only now.
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            if (why) *why = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        if (why) *why = "cannot replace it: " + ec.message();
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

}  // namespace engine
