#pragma once
// WAV files: reading any WAV that SDL understands into a mono float clip, and writing a clip as
// 16-bit PCM (for tools and for listening to the game's made sounds outside the game).

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <string>

namespace engine {

// The clip is named after the file's stem. nullptr (logged with the file and the reason) when the
// file is missing or not a WAV SDL can read.
ClipPtr loadWav(const std::filesystem::path& file);

// false (logged) when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const AudioClip& clip);

}  // namespace engine
