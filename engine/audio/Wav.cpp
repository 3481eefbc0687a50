/*
 * Moves sound between WAV files and AudioClip. Loading lets SDL decode the file, converts the
 * result in place to mono float and hands the samples to makeClip. Writing builds the RIFF header
 * field by field and then streams the samples as 16-bit integers.
 */
#include "engine/audio/Wav.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

ClipPtr loadWav(const std::filesystem::path& file) {
    const std::string name = file.string();
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(name.c_str(), &format, &data, &length)) {
        log::warn("Audio", "cannot read the sound '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    struct Free {
        Uint8* p;
        ~Free() { SDL_FreeWAV(p); }
    } freeData{data};

    // Mixed down to mono float at the file's own rate; the mixer resamples while playing.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, format.freq) < 0) {
        log::warn("Audio", "cannot convert the sound '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and the data can grow on the way, by up to len_mult: 8-bit mono input
    // needs four times its length as float.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        log::warn("Audio", "cannot convert the sound '" + name + "': " + SDL_GetError());
        return nullptr;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return makeClip(file.stem().string(), format.freq, std::move(samples));
}

namespace {

// Shifting gives little-endian bytes on any host, as WAV requires: 0x1234 goes out as 0x34, 0x12.
void put16(std::ostream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ostream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const AudioClip& clip) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        log::warn("Audio", "cannot write the sound '" + file.string() + "'");
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 8 of tags, 4 + 16 for the format chunk, 8 for the head of
    // the data chunk, then the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float v : clip.samples) {
        // Clamping first keeps loud samples from overflowing 16 bits; 1.0 becomes 32767, -1.0
        // becomes -32767 and 0.5 rounds to 16384.
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(out, static_cast<std::uint16_t>(s));
    }
    // Pushes the buffered bytes out now, so that a full disk shows in the stream's state before
    // the check below.
    out.flush();
    if (!out) {
        log::warn("Audio", "cannot write the sound '" + file.string() + "'");
        return false;
    }
    return true;
}

}  // namespace engine
