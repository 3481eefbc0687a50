#pragma once
// Names and moves of the store file and its companions: the last good copy kept beside it, and
// the place a damaged file is set aside so the player's data is never thrown away. Also the
// checks on the raw bytes that SQLite itself does not make, and the plain words for why a file
// cannot be written.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::storefiles {

// prefs.db -> prefs.db.last-good
std::filesystem::path lastGoodPath(const std::filesystem::path& file);

// prefs.db -> prefs.db.damaged-20261223-101500 (local time), with -2, -3 ... added when that
// name is taken, so an earlier damaged file is never overwritten.
std::filesystem::path damagedPath(const std::filesystem::path& file, std::chrono::system_clock::time_point when);

// Moves file to target together with its -wal, -shm and -journal side files (which belong to
// it and would otherwise be replayed into whatever file takes its place). A missing main file
// with side files left over moves just those. False, with the reason, when nothing could be
// moved or a side file stayed behind.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::string& error);

// True when file or any of its side files exists.
bool anyOnDisk(const std::filesystem::path& file);

// target.tmp-<pid>-<n>: a name no other process (and no earlier call here) uses, so copies
// made at the same moment by several processes never write into one another.
std::filesystem::path uniqueTempPath(const std::filesystem::path& target);

// Removes the temporary copies of target left by processes that have ended (a kill in the
// middle of a copy); those of running processes are left alone.
void removeStaleTemps(const std::filesystem::path& target);

// Damage in the bytes of a database file that SQLite accepts without a word: a size that is not
// a whole number of pages (a cut-off file) or a write-ahead log written for pages of another
// size (the log of another database). Empty when neither is found; a file that does not start
// like a database is left for SQLite to judge.
std::string pageDamage(const std::filesystem::path& file);

// What a user can act on, for a failed write to path with the given errno value: "the disk is
// full", "no permission to write in FOLDER", "PATH is a folder, not a file"; otherwise the
// system's own words.
std::string causeOf(int errnoValue, const std::filesystem::path& path);

}  // namespace engine::storefiles
