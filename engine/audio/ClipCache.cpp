/*
 * Writes clips to one binary file and reads them back, refusing a file at the first check that
 * fails. The layout is the magic bytes, the stamp, the clip count, then each clip's name, rate,
 * sample count and raw floats, with a 64-bit checksum at the end. Loading tests magic and
 * checksum, then the stamp, then walks the clips with Reader, whose reads must follow the same
 * order and types as the writes in saveClipCache(). Numbers are stored in the machine's own byte
 * order.
 */
#include "engine/audio/ClipCache.h"

#include "engine/core/RegularFile.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

constexpr char kMagic[8] = {'T', 'H', 'C', 'L', 'I', 'P', 'S', '1'};
// Far beyond any sound the game makes; a count read from a damaged file is refused before it
// decides how much memory to take.
constexpr std::uint32_t kMaxClips = 4096;
constexpr std::uint32_t kMaxName = 256;
// At four bytes a sample this allows 115,200,000 bytes for one clip, so the file limit below has
// room for four clips of that size.
constexpr std::uint32_t kMaxSamples = 48000u * 600u;
constexpr std::uintmax_t kMaxFileBytes = 512ull << 20;

// Each byte is mixed in and multiplied, wrapping at 64 bits. Saving and loading share this
// function, so a change to either constant makes existing files fail their check.
std::uint64_t fnv1a(const char* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        // Without the cast a byte above 127 could be sign-extended and flip the upper bits too.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void putText(std::string& out, std::string_view text) {
    put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
    out.append(text.data(), text.size());
}

// Reads from a byte buffer, turning false at the first read past its end.
class Reader {
public:
    Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool get(T& value) {
        // at_ never passes size_, so the subtraction cannot wrap, whereas adding a large length to
        // at_ could overflow.
        if (size_ - at_ < sizeof(T)) return false;
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool getBytes(void* into, std::size_t n) {
        if (n == 0) return true;  // an empty clip has no buffer to copy into
        if (size_ - at_ < n) return false;
        std::memcpy(into, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool getText(std::string& text, std::uint32_t limit) {
        std::uint32_t n = 0;
        // The length is checked against the limit and the bytes left before anything is copied:
        // 300 with a limit of 256 is refused even if the bytes are there.
        if (!get(n) || n > limit || size_ - at_ < n) return false;
        text.assign(data_ + at_, n);
        at_ += n;
        return true;
    }
    bool atEnd() const { return at_ == size_; }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

bool fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

}  // namespace

std::optional<std::vector<ClipPtr>> loadClipCache(const std::filesystem::path& file, std::string_view stamp,
                                                  std::string* why) {
    files::ReadResult read = files::readRegularFile(file, kMaxFileBytes);
    if (!read.ok()) {
        fail(why, read.missing ? std::string("there is none yet") : "it " + read.problem);
        return std::nullopt;
    }
    const std::string& data = read.bytes;
    // The size test comes first, so both the magic comparison here and the subtraction below stay
    // within the data.
    if (data.size() < sizeof(kMagic) + sizeof(std::uint64_t) || std::memcmp(data.data(), kMagic, sizeof(kMagic)) != 0) {
        fail(why, "it is not a clip cache");
        return std::nullopt;
    }
    // Everything but the last eight bytes is summed: in a 100-byte file that is 92 bytes, of which
    // Reader gets the 84 after the magic.
    const std::size_t body = data.size() - sizeof(std::uint64_t);
    std::uint64_t sum = 0;
    std::memcpy(&sum, data.data() + body, sizeof(sum));
    if (sum != fnv1a(data.data(), body)) {
        fail(why, "its checksum does not match (damaged)");
        return std::nullopt;
    }

    Reader r(data.data() + sizeof(kMagic), body - sizeof(kMagic));
    std::string savedStamp;
    std::uint32_t count = 0;
    if (!r.getText(savedStamp, kMaxName) || !r.get(count) || count > kMaxClips) {
        fail(why, "its header is damaged");
        return std::nullopt;
    }
    if (savedStamp != stamp) {
        fail(why, "it was made by another version (" + savedStamp + ")");
        return std::nullopt;
    }
    std::vector<ClipPtr> clips;
    // The count has already been held to kMaxClips, so this reservation is bounded.
    clips.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::int32_t rate = 0;
        std::uint32_t samples = 0;
        // A rate of zero or less is refused here because playback positions are divided by it.
        if (!r.getText(name, kMaxName) || !r.get(rate) || !r.get(samples) || rate <= 0 || samples > kMaxSamples) {
            fail(why, "clip " + std::to_string(i) + " is damaged");
            return std::nullopt;
        }
        std::vector<float> s(samples);
        if (!r.getBytes(s.data(), s.size() * sizeof(float))) {
            fail(why, "clip '" + name + "' is cut short");
            return std::nullopt;
        }
        clips.push_back(makeClip(std::move(name), rate, std::move(s)));
    }
    // Bytes left over mean the count and the contents disagree, so the whole file is refused.
    if (!r.atEnd()) {
        fail(why, "it holds more than its clips");
        return std::nullopt;
    }
    return clips;
}

bool saveClipCache(const std::filesystem::path& file, std::string_view stamp, const std::vector<ClipPtr>& clips,
                   std::string* why) {
    std::string out(kMagic, sizeof(kMagic));
    putText(out, stamp);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(clips.size()));
    for (const ClipPtr& c : clips) {
        putText(out, c->name);
        put<std::int32_t>(out, c->sampleRate);
        put<std::uint32_t>(out, static_cast<std::uint32_t>(c->samples.size()));
        if (!c->samples.empty())
            out.append(reinterpret_cast<const char*>(c->samples.data()), c->samples.size() * sizeof(float));
    }
    // The sum is worked out before put() appends it, so it covers everything but itself.
    put<std::uint64_t>(out, fnv1a(out.data(), out.size()));

    std::error_code ec;
    // An error here is not acted on, since a folder that could not be made shows up as a failed
    // write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // The temporary file sits beside the target, so the rename need not cross file systems, and
    // the process id keeps two running games apart.
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Flushing before the test brings out write errors that buffered data would still hide.
        o.flush();
        if (!o) {
            o.close();
            std::filesystem::remove(temp, ec);
            return fail(why, "cannot write " + temp.string() + " (the disk may be full or the folder not writable)");
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail(why, "cannot put the cache in place at " + file.string());
    }
    return true;
}

}  // namespace engine
