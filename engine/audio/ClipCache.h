#pragma once
// A set of clips kept in one file, for sounds that are slow to make: the game's synthesised
// effects and music are made once and read back at later launches in a few milliseconds.
//
// The file carries a stamp chosen by the caller (what made the clips and in which version), so
// clips made by other recipes are never taken for these, and a checksum over everything, so a
// damaged file is noticed. Writing goes through a temporary file of this process and a rename:
// a crash or a second game writing at the same time never leaves a half file in its place.

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The clips in `file`, in the order they were saved; nothing when the file is missing, was made
// with another stamp or is damaged, with the reason in `why`.
std::optional<std::vector<ClipPtr>> loadClipCache(const std::filesystem::path& file, std::string_view stamp,
                                                  std::string* why = nullptr);

// False, with the reason in `why`, when the file could not be written (the clips stay usable).
bool saveClipCache(const std::filesystem::path& file, std::string_view stamp, const std::vector<ClipPtr>& clips,
                   std::string* why = nullptr);

}  // namespace engine
