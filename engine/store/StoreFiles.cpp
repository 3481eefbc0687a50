/*
 * Builds the names that stand beside a store file, moves the file with its side files, clears
 * leftover temporary copies and reads raw headers for damage. Every name is made by adding text to
 * the full file name, and the naming and moving functions share one test of whether a name is in
 * use. The process id that uniqueTempPath writes into a name is what removeStaleTemps reads back,
 * so the two must keep the same format. The call counter is the only state kept between calls.
 */
#include "engine/store/StoreFiles.h"

#include "engine/core/RegularFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <system_error>
#include <unistd.h>

namespace engine::storefiles {
namespace {

namespace files = engine::files;

namespace fs = std::filesystem;

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// symlink_status looks at a link itself, so a link whose target is gone still counts as present.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A side file on its own makes a name taken, since a database moved there would find a log that is
// not its own.
bool taken(const fs::path& p) {
    if (present(p)) return true;
    for (const char* side : kSideSuffixes)
        if (present(withSuffix(p, side))) return true;
    return false;
}

// The most significant byte comes first: 0x10 0x00 gives 4096. At most four bytes fit the result.
std::uint32_t bigEndian(const unsigned char* b, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[i];
    return v;
}

// Reads the first `count` bytes; false when the file is shorter.
// Never blocks: a pipe or device in the file's place reads as no header at all.
bool readHead(const fs::path& p, unsigned char* out, std::size_t count) {
    const files::ReadResult head = files::readRegularFileHead(p, count);
    if (!head.ok() || head.bytes.size() != count) return false;
    std::memcpy(out, head.bytes.data(), count);
    return true;
}

// Only a power of two shares no bit with the number below it: 4096 & 4095 is 0, but 1000 & 999 is
// 992. The lower bound also refuses zero, so the caller can divide by an accepted size.
bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

fs::path lastGoodPath(const fs::path& file) { return withSuffix(file, ".last-good"); }

fs::path damagedPath(const fs::path& file, std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = withSuffix(file, std::string(".damaged-").append(stamp));
    fs::path candidate = base;
    // The number is added to base, not to the last candidate, so a third file of the same second
    // ends in -3 and not in -2-3.
    for (int n = 2; taken(candidate); ++n) candidate = withSuffix(base, std::string("-").append(std::to_string(n)));
    return candidate;
}

bool anyOnDisk(const fs::path& file) { return taken(file); }

bool moveAside(const fs::path& file, const fs::path& target, std::string& error) {
    std::error_code ec;
    const bool mainThere = present(file);
    if (!mainThere && !taken(file)) {
        error = file.string() + " does not exist";
        return false;
    }
    if (mainThere) {
        // The main file goes first: if this rename fails, the side files have not been touched and
        // still lie beside their database.
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    // Each side file takes the target's name with its own suffix, so SQLite still finds the log
    // beside the moved database.
    for (const char* side : kSideSuffixes) {
        fs::path from = withSuffix(file, side);
        if (!present(from)) continue;
        fs::rename(from, withSuffix(target, side), ec);
        if (ec) {
            // A side file left behind would be replayed into the next file of this name.
            error = from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

fs::path uniqueTempPath(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    std::string suffix = ".tmp-";
    // The process id separates processes, and the atomic counter separates calls and threads
    // within one.
    suffix.append(std::to_string(::getpid())).append("-").append(std::to_string(++counter));
    return withSuffix(target, suffix);
}

void removeStaleTemps(const fs::path& target) {
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    // A bare file name has an empty parent, which cannot be opened as a directory.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // Reading stops at the dash, so 4321-7 gives 4321; text that starts with no number gives 0
        // and counts as a leftover.
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH means it
        // is gone; a refusal for lack of rights means it still runs, so its copy stays. Ids of 0
        // or below are caught first because kill takes them as process groups.
        if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

std::string pageDamage(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size == 0) return {};
    unsigned char head[100];
    static const char kMagic[] = "SQLite format 3";
    // sizeof counts the closing zero byte, which is part of the 16-byte mark in the file.
    if (!readHead(file, head, sizeof head) || std::memcmp(head, kMagic, sizeof kMagic) != 0) return {};
    std::uint32_t pageSize = bigEndian(head + 16, 2);
    // 65536 does not fit the header's two bytes, so the format stores it as 1.
    if (pageSize == 1) pageSize = 65536;
    if (!validPageSize(pageSize)) return {};  // SQLite refuses such a header itself
    // With 4096-byte pages, a file of 10000 bytes has 1808 left over after two pages.
    if (size % pageSize != 0)
        return "its size of " + std::to_string(size) + " bytes is not a whole number of " + std::to_string(pageSize) +
               "-byte pages, so part of it is missing";

    const fs::path wal = withSuffix(file, "-wal");
    unsigned char walHead[32];
    if (!readHead(wal, walHead, sizeof walHead)) return {};  // no log, or one too short to be replayed
    const std::uint32_t magic = bigEndian(walHead, 4);
    if (magic != 0x377f0682u && magic != 0x377f0683u) return {};  // SQLite ignores a log without its mark
    // The log stores its page size in four bytes, so 65536 stands there in full and needs no
    // special case.
    const std::uint32_t walPageSize = bigEndian(walHead + 8, 4);
    if (walPageSize != pageSize)
        return "its write-ahead log " + wal.string() + " holds pages of " + std::to_string(walPageSize) +
               " bytes, not " + std::to_string(pageSize) + ", so it belongs to another database";
    return {};
}

std::string causeOf(int errnoValue, const fs::path& path) {
    switch (errnoValue) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "the disk is full";
        case EACCES:
        case EPERM:
        case EROFS: {
            std::error_code ec;
            // path may be the folder itself or a file in it, perhaps not yet made; for a file, its
            // parent is named.
            const fs::path folder = fs::is_directory(path, ec) ? path : path.parent_path();
            return "no permission to write in " + (folder.empty() ? fs::path(".") : folder).string();
        }
        case EISDIR: return path.string() + " is a folder, not a file";
        case ENOTDIR: return "a part of " + path.string() + " is a file, not a folder";
        default: return std::strerror(errnoValue);
    }
}

}  // namespace engine::storefiles
