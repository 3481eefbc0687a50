/*
 * Packs a recorded run into a compact replay file and restores it. Encoding writes the whole run
 * through a Writer, packs those bytes with zlib and puts a header with version, sizes and checksum
 * in front. Decoding checks the header, unpacks, compares the checksum and only then parses the
 * fields through a Reader. The body carries no field names, so each write function and its read
 * counterpart must keep the same order and the same starting values. Reader throws its complaints,
 * decoding turns them into a returned text, and an empty text means success.
 */
#include "game/gameplay/RunRecord.h"

#include "engine/core/RegularFile.h"

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

// Eight single characters with no closing zero, so loops over it write and compare exactly eight
// bytes.
constexpr char kMagic[8] = {'T', 'H', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Bounds a damaged file cannot get past: a day of frames at 60 a second, a frame's fingers.
constexpr std::uint64_t kMaxFrames = 24ull * 3600ull * 60ull;
constexpr std::uint64_t kMaxPointers = 64;
constexpr std::uint64_t kMaxSettings = 64;
constexpr std::uint64_t kMaxText = 256;
// 64 MiB for the packed file as read from disk.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// 256 MiB for the unpacked body, tested against the header's claim before that much memory is
// taken.
constexpr std::uint64_t kMaxBodyBytes = 256ull << 20;

// Floats are stored and compared by their bits, which keeps 0.0 and -0.0 apart and lets a NaN
// equal itself.
std::uint32_t floatBits(float f) { return std::bit_cast<std::uint32_t>(f); }
float bitsFloat(std::uint32_t u) { return std::bit_cast<float>(u); }
std::uint64_t doubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }
double bitsDouble(std::uint64_t u) { return std::bit_cast<double>(u); }
// Folds the sign into the lowest bit so that small negative numbers stay small for varint: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it -1 would take ten bytes.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes zigzag: 5 halves to 2, its odd bit gives the mask -1, and 2 ^ -1 is -3.
std::int64_t unzigzag(std::uint64_t u) { return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1); }

class Writer {
public:
    void byte(std::uint8_t b) { out.push_back(b); }
    // Seven bits to a byte, lowest first, the top bit set while more follow. 300 becomes 0xAC
    // 0x02, and any value below 128 takes one byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<std::uint8_t>(v));
    }
    void signedInt(std::int64_t v) { varint(zigzag(v)); }
    // Lowest byte first by shifting, so the file does not depend on the machine's byte order.
    void fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f32(float f) { fixed32(floatBits(f)); }
    void f64(double d) { fixed64(doubleBits(d)); }
    void text(const std::string& s) {
        varint(s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
    std::vector<std::uint8_t> out;
};

// Reads what Writer wrote; anything past the end or out of its bounds throws the reason.
class Reader {
public:
    // Only points into the caller's bytes, which must outlive the reader.
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    std::uint8_t byte() {
        if (p_ == end_) throw std::runtime_error("is cut short");
        return *p_++;
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // A 64-bit number needs at most ten bytes (shifts 0 to 63); if the tenth still asks for
        // more, the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        throw std::runtime_error("is damaged (a number runs on)");
    }
    // Counts and lengths come through here, so a damaged one is refused before memory is reserved
    // for it. `what` names the value in the message.
    std::uint64_t bounded(std::uint64_t limit, const char* what) {
        const std::uint64_t v = varint();
        if (v > limit) throw std::runtime_error(std::string("is damaged (") + what + " out of range)");
        return v;
    }
    std::int64_t signedInt() { return unzigzag(varint()); }
    std::uint32_t fixed32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    std::uint64_t fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    float f32() { return bitsFloat(fixed32()); }
    double f64() { return bitsDouble(fixed64()); }
    std::string text() {
        const std::uint64_t n = bounded(kMaxText, "a text's length");
        // Compares the length with what is left instead of moving the pointer first, which could
        // carry it past the end.
        if (static_cast<std::uint64_t>(end_ - p_) < n) throw std::runtime_error("is cut short");
        std::string s(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return s;
    }
    bool atEnd() const { return p_ == end_; }
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// By bits, not by ==, so a change from 0.0 to -0.0 is still written and an unchanged NaN is not
// written again.
template <std::size_t N>
bool sameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (floatBits(a[i]) != floatBits(b[i])) return false;
    return true;
}

// The frame's fields that differ from the last frame's, one bit each.
enum FrameBits : std::uint8_t {
    // These values are stored in the file, and the eight of them fill the byte: a ninth field
    // would need a wider mask on both sides.
    kSeconds = 1,
    kKeys = 2,
    kAxes = 4,
    kScreen = 8,
    kBands = 16,
    kPointers = 32,
    // The flag is itself the value of `held`; no bytes follow for it.
    kHeld = 64,
    kCloses = 128,
};

// Writes one byte of flags for each frame, then only the flagged fields in the fixed order below.
// A frame in which nothing changed and nothing was tapped costs a single byte.
void writeFrames(Writer& w, const std::vector<RunRecord::Frame>& frames) {
    w.varint(frames.size());
    // The first frame is compared with a default Frame, and readFrames starts from the same one,
    // so Frame's default values are part of the format.
    RunRecord::Frame last;
    for (const RunRecord::Frame& f : frames) {
        std::uint8_t bits = 0;
        if (floatBits(f.seconds) != floatBits(last.seconds)) bits |= kSeconds;
        if (!(f.keys == last.keys)) bits |= kKeys;
        if (!sameBits(f.axes, last.axes)) bits |= kAxes;
        if (floatBits(f.screen.x) != floatBits(last.screen.x) || floatBits(f.screen.y) != floatBits(last.screen.y))
            bits |= kScreen;
        if (floatBits(f.bandTop) != floatBits(last.bandTop) || floatBits(f.bandBottom) != floatBits(last.bandBottom))
            bits |= kBands;
        // Taps, `held` and `closes` belong to their own frame and are not compared with the last:
        // a clear flag means none, false or 0, not "as before".
        if (!f.pointers.empty()) bits |= kPointers;
        if (f.held) bits |= kHeld;
        if (f.closes) bits |= kCloses;
        w.byte(bits);
        if (bits & kSeconds) w.f32(f.seconds);
        if (bits & kKeys) {
            // Held, pressed, released: the reader walks the three sets in this same order.
            for (const auto* words : {&f.keys.held, &f.keys.pressed, &f.keys.released})
                for (std::uint64_t word : *words) w.varint(word);
        }
        if (bits & kAxes)
            for (float a : f.axes) w.f32(a);
        if (bits & kScreen) {
            w.f32(f.screen.x);
            w.f32(f.screen.y);
        }
        if (bits & kBands) {
            w.f32(f.bandTop);
            w.f32(f.bandBottom);
        }
        if (bits & kPointers) {
            w.varint(f.pointers.size());
            for (const engine::PointerEvent& e : f.pointers) {
                w.signedInt(e.id);
                w.byte(static_cast<std::uint8_t>(e.phase));
                w.f32(e.position.x);
                w.f32(e.position.y);
            }
        }
        if (bits & kCloses) w.byte(f.closes);
        last = f;
        last.pointers.clear();
    }
}

void readFrames(Reader& r, std::vector<RunRecord::Frame>& frames) {
    const std::uint64_t count = r.bounded(kMaxFrames, "the number of frames");
    frames.clear();
    frames.reserve(static_cast<std::size_t>(count));
    RunRecord::Frame last;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Starts from the frame before, so a field without its flag keeps its last value.
        RunRecord::Frame f = last;
        // Taps are events and must not carry over from the frame before as the other fields do.
        f.pointers.clear();
        const std::uint8_t bits = r.byte();
        if (bits & kSeconds) f.seconds = r.f32();
        // Tested whether or not the time was in this frame's bytes. The test for finite is needed
        // because a NaN would slip through both comparisons.
        if (!std::isfinite(f.seconds) || f.seconds < 0.0f || f.seconds > 1.0f)
            throw std::runtime_error("is damaged (a frame's time out of range)");
        if (bits & kKeys) {
            for (auto* words : {&f.keys.held, &f.keys.pressed, &f.keys.released})
                for (std::uint64_t& word : *words) word = r.bounded(~std::uint64_t{0}, "a key");
        }
        if (bits & kAxes)
            for (float& a : f.axes) a = r.f32();
        // Braces evaluate from left to right, so x is read before y, as written. Arguments in
        // plain parentheses would have no such fixed order.
        if (bits & kScreen) f.screen = {r.f32(), r.f32()};
        if (bits & kBands) {
            f.bandTop = r.f32();
            f.bandBottom = r.f32();
        }
        if (bits & kPointers) {
            const std::uint64_t n = r.bounded(kMaxPointers, "a frame's taps");
            for (std::uint64_t k = 0; k < n; ++k) {
                engine::PointerEvent e;
                e.id = static_cast<int>(r.signedInt());
                const std::uint8_t phase = r.byte();
                // Checked while still a number, so no phase beyond Up gets into the enumeration.
                if (phase > static_cast<std::uint8_t>(engine::PointerPhase::Up))
                    throw std::runtime_error("is damaged (a tap's phase out of range)");
                e.phase = static_cast<engine::PointerPhase>(phase);
                e.position = {r.f32(), r.f32()};
                f.pointers.push_back(e);
            }
        }
        f.held = (bits & kHeld) != 0;
        f.closes = (bits & kCloses) ? r.byte() : 0;
        frames.push_back(f);
        last = f;
    }
}

// Each step's values as they were, to the bit (a replay must give the truck exactly them); one
// byte says which changed since the step before. A changed value is written as how far its bits
// lie from a straight line through the two values before it: a held key ramps the steering along
// such a line and the autopilot's steering bends away from it slowly, so the distance is mostly a
// byte or two where the value itself takes four.
struct StepTrack {
    float before = 0.0f, last = 0.0f;
    // Continues the line through the last two values: after 0.25 and 0.5 it expects 0.75, and a
    // real 0.75 is then written as distance 0 in one byte. Writer and reader must do this
    // arithmetic alike, or the restored bits differ.
    std::uint32_t predictedBits() const { return floatBits(last + (last - before)); }
    void push(float v) {
        before = last;
        last = v;
    }
};

void writeSteps(Writer& w, const std::vector<engine::DrivingInput>& steps) {
    w.varint(steps.size());
    // All tracks start at 0, here and in readSteps, so a first step with nothing pressed needs
    // only its flag byte.
    std::array<StepTrack, 3> tracks{};
    for (const engine::DrivingInput& s : steps) {
        const std::array<float, 3> values{s.steer, s.throttle, s.brake};
        // Bit 1 is the handbrake itself; 2, 4 and 8 tell that steer, throttle or brake changed.
        std::uint8_t bits = s.handbrake ? 1 : 0;
        // Compared with the last value, not the predicted one. After 0.5, 0.75 and 0.75 again the
        // line expects 1.0, but the value has not moved, so its flag stays clear and no bytes are
        // spent.
        for (std::size_t i = 0; i < values.size(); ++i)
            if (floatBits(values[i]) != floatBits(tracks[i].last)) bits |= static_cast<std::uint8_t>(2u << i);
        w.byte(bits);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The subtraction wraps in 32 bits and is then taken as signed, so a value just below
            // the line gives a small negative number. The reader's addition wraps the same way and
            // lands on the exact bits.
            if (bits & (2u << i))
                w.signedInt(static_cast<std::int32_t>(floatBits(values[i]) - tracks[i].predictedBits()));
            // Pushed even when unchanged: two equal values flatten the line, and the next
            // prediction is that value. The reader pushes at the same point.
            tracks[i].push(values[i]);
        }
    }
}

void readSteps(Reader& r, std::vector<engine::DrivingInput>& steps) {
    // Eight steps for each allowed frame, 41,472,000 in all.
    const std::uint64_t count = r.bounded(kMaxFrames * 8, "the number of steps");
    steps.clear();
    steps.reserve(static_cast<std::size_t>(count));
    std::array<StepTrack, 3> tracks{};
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t bits = r.byte();
        // 15 is all four flags together; any higher bit was not set by writeSteps.
        if (bits > 15) throw std::runtime_error("is damaged (a step out of range)");
        std::array<float, 3> values{};
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] = tracks[k].last;
            if (bits & (2u << k)) {
                const std::int64_t off = r.signedInt();
                // The writer's distances fit in 32 bits, so a larger one is damage and must not be
                // cut down silently by the cast below.
                if (off < std::numeric_limits<std::int32_t>::min() || off > std::numeric_limits<std::int32_t>::max())
                    throw std::runtime_error("is damaged (a step out of range)");
                values[k] = bitsFloat(tracks[k].predictedBits() + static_cast<std::uint32_t>(off));
            }
            tracks[k].push(values[k]);
        }
        engine::DrivingInput s;
        s.steer = values[0];
        s.throttle = values[1];
        s.brake = values[2];
        s.handbrake = (bits & 1) != 0;
        // Phrased as "not inside the range" so that a NaN, which fails every comparison, is
        // refused too.
        if (!(s.steer >= -1.0f && s.steer <= 1.0f && s.throttle >= 0.0f && s.throttle <= 1.0f && s.brake >= 0.0f &&
              s.brake <= 1.0f))
            throw std::runtime_error("is damaged (a step out of range)");
        steps.push_back(s);
    }
}

// Centimetres (the ghost is seen, never driven) and 1/32767 of a quaternion's unit, each against
// the pose before.
void writePoses(Writer& w, const std::vector<RunRecord::Pose>& poses) {
    w.varint(poses.size());
    // Holds the rounded numbers, not the real ones, so rounding errors do not add up from pose to
    // pose. x at 1.234 m and then 1.250 m becomes 123 and 125, written as 123 and 2.
    std::array<std::int64_t, 7> last{};
    for (const RunRecord::Pose& p : poses) {
        const std::array<double, 7> v{p.position.x * 100.0,   p.position.y * 100.0,   p.position.z * 100.0,
                                      p.rotation.w * 32767.0, p.rotation.x * 32767.0, p.rotation.y * 32767.0,
                                      p.rotation.z * 32767.0};
        for (std::size_t i = 0; i < v.size(); ++i) {
            // The bound is the one readPoses accepts, and it keeps llround well within 64 bits.
            const double clampedValue = std::clamp(v[i], -1e12, 1e12);
            const auto q = static_cast<std::int64_t>(std::llround(std::isfinite(clampedValue) ? clampedValue : 0.0));
            w.signedInt(q - last[i]);
            last[i] = q;
        }
    }
}

void readPoses(Reader& r, std::vector<RunRecord::Pose>& poses) {
    const std::uint64_t count = r.bounded(kMaxFrames, "the number of poses");
    poses.clear();
    poses.reserve(static_cast<std::size_t>(count));
    // Running sums of the differences; they start at zero like the writer's and carry on from one
    // pose to the next.
    std::array<std::int64_t, 7> v{};
    for (std::uint64_t i = 0; i < count; ++i) {
        for (std::int64_t& x : v) {
            x += r.signedInt();
            if (x < -1'000'000'000'000ll || x > 1'000'000'000'000ll)
                throw std::runtime_error("is damaged (a pose out of range)");
        }
        RunRecord::Pose p;
        p.position = glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])) / 100.0f;
        // glm's constructor takes w first, the order in which writePoses stores the parts.
        glm::quat q(static_cast<float>(v[3]), static_cast<float>(v[4]), static_cast<float>(v[5]),
                    static_cast<float>(v[6]));
        // Normalizing removes the factor 32767 and the rounding together: 32767, 0, 0, 0 becomes
        // 1, 0, 0, 0. Four zeros have no direction, so they become the identity rather than a
        // division by zero.
        p.rotation = glm::length(q) > 0.0f ? glm::normalize(q) : glm::quat(1, 0, 0, 0);
        poses.push_back(p);
    }
}

// The order of these calls is the body's layout; readBody must follow any change made here.
void writeBody(Writer& w, const RunRecord& rec) {
    w.byte(static_cast<std::uint8_t>(rec.mode));
    w.varint(static_cast<std::uint64_t>(rec.levelIndex));
    w.varint(static_cast<std::uint64_t>(rec.truck));
    w.fixed64(rec.seed);
    w.varint(rec.settings.size());
    for (const RunRecord::Setting& s : rec.settings) {
        w.text(s.key);
        // Tells the reader which form follows: four bytes of float or a signed number of varying
        // length.
        w.byte(s.isFloat ? 1 : 0);
        if (s.isFloat)
            w.f32(s.real);
        else
            w.signedInt(s.whole);
    }
    // The clocks are kept as full doubles, bit for bit, not rounded as the poses are.
    w.f64(rec.unscaledTime);
    w.f64(rec.scaledTime);
    w.f64(rec.fixedTime);
    w.f64(rec.accumulator);
    w.varint(rec.frameCount);
    writeFrames(w, rec.frames);
    writeSteps(w, rec.steps);
    writePoses(w, rec.poses);
    w.text(rec.result);
    w.signedInt(rec.stars);
    w.signedInt(rec.coins);
    w.f32(rec.timeLeft);
    w.f64(rec.simSeconds);
    w.fixed64(rec.hash);
}

// Takes the fields in writeBody's order and throws at the first one out of bounds, possibly with
// `rec` half filled. DecodeRunRecord therefore passes in a record of its own.
void readBody(Reader& r, RunRecord& rec) {
    const std::uint8_t mode = r.byte();
    // Tested before the cast, so a number above HARD does not become a LevelType.
    if (mode > static_cast<std::uint8_t>(LevelType::HARD)) throw std::runtime_error("is damaged (no such mode)");
    rec.mode = static_cast<LevelType>(mode);
    rec.levelIndex = static_cast<int>(r.bounded(1'000'000, "the level"));
    rec.truck = static_cast<int>(r.bounded(1'000'000, "the truck"));
    rec.seed = r.fixed64();
    const std::uint64_t settings = r.bounded(kMaxSettings, "the number of settings");
    rec.settings.clear();
    for (std::uint64_t i = 0; i < settings; ++i) {
        RunRecord::Setting s;
        s.key = r.text();
        s.isFloat = r.byte() != 0;
        if (s.isFloat)
            s.real = r.f32();
        else
            s.whole = r.signedInt();
        rec.settings.push_back(s);
    }
    rec.unscaledTime = r.f64();
    rec.scaledTime = r.f64();
    rec.fixedTime = r.f64();
    rec.accumulator = r.f64();
    rec.frameCount = r.varint();
    readFrames(r, rec.frames);
    readSteps(r, rec.steps);
    readPoses(r, rec.poses);
    rec.result = r.text();
    // Just these three words are accepted; a new kind of result must be added here or its replays
    // will not load.
    if (rec.result != "win" && rec.result != "fail" && rec.result != "stopped")
        throw std::runtime_error("is damaged (no such result)");
    rec.stars = static_cast<int>(r.signedInt());
    rec.coins = static_cast<int>(r.signedInt());
    rec.timeLeft = r.f32();
    rec.simSeconds = r.f64();
    rec.hash = r.fixed64();
    // Leftover bytes mean that the fields were not read as they were written, even if each value
    // looked fine.
    if (!r.atEnd()) throw std::runtime_error("is damaged (bytes after the end)");
}

}  // namespace

std::vector<std::uint8_t> EncodeRunRecord(const RunRecord& record) {
    Writer body;
    writeBody(body, record);
    // zlib's usual level: a level's replay packs within a tenth of a percent of its best, in half
    // the time, and every level played writes one.
    uLongf packedSize = compressBound(static_cast<uLong>(body.out.size()));
    // compressBound gives the largest size the packed data can reach, so the buffer is big enough
    // whatever the run holds.
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, body.out.data(), static_cast<uLong>(body.out.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        packedSize = 0;
    // compress2 has replaced packedSize by the length really used; the rest of the buffer is
    // dropped.
    packed.resize(packedSize);

    Writer file;
    for (char c : kMagic) file.byte(static_cast<std::uint8_t>(c));
    // The header stays unpacked so that it can be judged before any unpacking. With a version of
    // five characters it takes 28 bytes: 8 for the mark, 2 for the format, 1 + 5 for the version
    // and 12 for the three numbers below.
    file.byte(static_cast<std::uint8_t>(RunRecord::kFormat & 0xff));
    file.byte(static_cast<std::uint8_t>(RunRecord::kFormat >> 8));
    file.text(record.gameVersion);
    file.fixed32(static_cast<std::uint32_t>(body.out.size()));
    file.fixed32(static_cast<std::uint32_t>(packed.size()));
    // Taken over the unpacked body, so it also covers the unpacking.
    file.fixed32(static_cast<std::uint32_t>(crc32(0L, body.out.data(), static_cast<uInt>(body.out.size()))));
    file.out.insert(file.out.end(), packed.begin(), packed.end());
    // `out` is a member, which a plain return would copy; the move hands over its buffer.
    return std::move(file.out);
}

// Returns an empty text on success, otherwise a phrase that starts with a verb, to follow the
// replay's name. `record` changes only on success.
std::string DecodeRunRecord(const std::vector<std::uint8_t>& bytes, RunRecord& record) {
    try {
        Reader head(bytes.data(), bytes.size());
        for (char c : kMagic)
            if (head.byte() != static_cast<std::uint8_t>(c)) return "is not a replay of this game";
        const std::uint16_t format = static_cast<std::uint16_t>(head.byte() | (head.byte() << 8));
        const std::string version = head.text();
        // Any other version is refused, even one with the same format number, and nothing after
        // the version is read.
        if (version != TANKER_VERSION)
            return "was recorded by version " + version + " of the game; this is version " TANKER_VERSION;
        if (format != RunRecord::kFormat)
            return "has replay format " + std::to_string(format) + "; this game reads format " +
                   std::to_string(RunRecord::kFormat);
        const std::uint32_t bodySize = head.fixed32();
        const std::uint32_t packedSize = head.fixed32();
        const std::uint32_t sum = head.fixed32();
        // Where the packed data starts: the bytes given minus those the header reader has left.
        const std::size_t offset = bytes.size() - head.remaining();
        if (bodySize > kMaxBodyBytes) return "is damaged (its size is out of range)";
        if (head.remaining() < packedSize) return "is cut short";
        if (head.remaining() > packedSize) return "is damaged (bytes after the end)";
        std::vector<std::uint8_t> body(bodySize);
        // Goes in as the room available and comes back as the bytes produced, which must match the
        // header exactly.
        uLongf unpacked = bodySize;
        if (uncompress(body.data(), &unpacked, bytes.data() + offset, packedSize) != Z_OK || unpacked != bodySize)
            return "is damaged (its data does not unpack)";
        if (crc32(0L, body.data(), static_cast<uInt>(body.size())) != sum)
            return "is damaged (its checksum does not match)";
        // Parsed into a local record, so an exception halfway leaves the caller's as it was.
        RunRecord rec;
        rec.gameVersion = version;
        Reader r(body.data(), body.size());
        readBody(r, rec);
        record = std::move(rec);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The size limit is passed to the read itself, and a file that cannot be read gives its problem as
// the answer, in the same way as a failed decoding.
std::string ReadRunRecord(const std::filesystem::path& file, RunRecord& record) {
    engine::files::ReadResult read = engine::files::readRegularFile(file, kMaxFileBytes);
    if (!read.ok()) return read.problem;
    const std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    return DecodeRunRecord(bytes, record);
}

std::string WriteRunRecord(const std::filesystem::path& file, const RunRecord& record) {
    return WriteRunRecordBytes(file, EncodeRunRecord(record));
}

// Writes beside the target under a temporary name and renames when complete, so a write that fails
// midway leaves the earlier replay in place. Takes ready bytes, so a caller can encode a run once
// and store it under several names.
std::string WriteRunRecordBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, the open below fails and
    // reports why.
    std::filesystem::create_directories(file.parent_path(), ec);
    // The process id keeps two running games from writing into the same temporary file. Staying in
    // the target's folder keeps the rename within one file system.
    const std::filesystem::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before anything was written, so it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Taken before close, which may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temp, ec);
            return why;
        }
        // write may take fewer bytes than offered; the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
    // Not synced: a replay lost with the power costs the player nothing, and one cut short is
    // refused by its checksum; the progress store's syncs stay the only ones a level costs.
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, ec);
        return why;
    }
    // Replaces an existing replay in one step: a reader finds the old file or the new one, not a
    // mixture.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return ec.message();
    }
    return {};
}

namespace {

// One file for each mode, level and kind, so a new run replaces the one before. Index 3 with kind
// "last" gives a name ending in "-3-last.replay" in the replays folder.
std::filesystem::path RunFile(const std::filesystem::path& dataDir, LevelType mode, int index, const char* kind) {
    return dataDir / "replays" /
           (std::string(LevelTypeName(mode)) + "-" + std::to_string(index) + "-" + kind + ".replay");
}

}  // namespace

std::filesystem::path LastRunFile(const std::filesystem::path& dataDir, LevelType mode, int index) {
    return RunFile(dataDir, mode, index, "last");
}

std::filesystem::path BestRunFile(const std::filesystem::path& dataDir, LevelType mode, int index) {
    return RunFile(dataDir, mode, index, "best");
}

}  // namespace game
