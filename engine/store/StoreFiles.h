#pragma once
// Names and moves of the store file and its companions: the last good copy kept beside it, and
// the place a damaged file is set aside so the player's data is never thrown away.

#include <chrono>
#include <filesystem>
#include <string>

namespace engine::storefiles {

// prefs.db -> prefs.db.last-good
std::filesystem::path lastGoodPath(const std::filesystem::path& file);

// prefs.db -> prefs.db.damaged-20261223-101500 (local time), with -2, -3 ... added when that
// name is taken, so an earlier damaged file is never overwritten.
std::filesystem::path damagedPath(const std::filesystem::path& file, std::chrono::system_clock::time_point when);

// Moves file to target together with its -wal, -shm and -journal side files (which belong to
// it and would otherwise be replayed into whatever file takes its place). False, with the
// reason, when the main file could not be moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::string& error);

}  // namespace engine::storefiles
