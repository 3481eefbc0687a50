/*
 * Loads and stores one file of settings as JSON text. load() turns away a file over maxBytes_
 * before reading it and leaves judging the text to ConfigValues::parse. store() writes the new
 * text beside the target first, so a failed write leaves the earlier file as it was.
 */
#include "engine/platform/RemoteConfigCache.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

RemoteConfigCache::RemoteConfigCache(std::string path, std::size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

std::optional<ConfigValues> RemoteConfigCache::load(std::string* why) const {
    // Cleared first, so a missing file or an empty path returns nothing with an empty `why`, which
    // fallBack() takes as no problem to log.
    if (why) why->clear();
    if (path_.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return std::nullopt;
    auto size = fs::file_size(path_, ec);
    if (ec) {
        if (why) *why = "cannot read its size: " + ec.message();
        return std::nullopt;
    }
    if (size > maxBytes_) {
        if (why) *why = "it is larger than " + std::to_string(maxBytes_) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (why) *why = "it cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    auto values = ConfigValues::parse(text.str(), &reason);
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
    // For "config.json" the first store of a run writes "config.json.tmp0" and the next
    // "config.json.tmp1". Staying in the target's directory avoids a rename across file systems,
    // which would fail.
    temp += ".tmp" + std::to_string(counter++);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << values.topAsJsonText();
        // Closing flushes the buffer, so the check below catches a full disk as well as a failed
        // open.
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
