#pragma once
// The layout of the store's one table and the checksum each row carries, shared by the open
// checks and the store's reads and writes. Internal to engine/store.

#include "engine/store/SqliteHandles.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::storerows {

// PRAGMA application_id of the game's stores ("THL1"): a file without it is not ours.
inline constexpr std::int32_t kApplicationId = 0x54484c31;

// The value column has no declared type and so no affinity: SQLite keeps each value's own
// storage class (INTEGER or REAL), which is what keeps an int an int and a float exact. The sum
// column holds rowChecksum of the row, so a flipped byte that SQLite's own checks accept (a key
// renamed, a value changed) is still found.
inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER NOT NULL) WITHOUT ROWID";
// Stands in for the table of an empty file opened read-only, so reads answer "absent".
inline constexpr const char* kCreateTempTable =
    "CREATE TEMP TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER) WITHOUT ROWID";
inline constexpr const char* kSelect = "SELECT value, sum FROM prefs WHERE key = ?1";
inline constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value, sum) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value, sum = excluded.sum";
inline constexpr const char* kList = "SELECT key, value, sum FROM prefs ORDER BY key";
// Stores written before rows carried a checksum: read as they are until they are migrated.
inline constexpr const char* kSelectUnsummed = "SELECT value, NULL FROM prefs WHERE key = ?1";
inline constexpr const char* kListUnsummed = "SELECT key, value, NULL FROM prefs ORDER BY key";

std::int64_t checksum(const std::string& key, std::int64_t value);
std::int64_t checksum(const std::string& key, double value);

// The checksum the row's value should carry (of its key, type and value); false for a value of
// a type the game never writes.
bool expectedSum(const std::string& key, sqlite3_stmt* stmt, int valueColumn, std::int64_t& sum);

// True when the row read by stmt matches its checksum. Rows of an old store read as it is carry
// none (summed false) and pass.
bool intact(const std::string& key, sqlite3_stmt* stmt, int valueColumn, int sumColumn, bool summed);

// What a user can act on for a call on db about file that failed with rc: "the disk is full",
// "no permission to write in FOLDER", ...; otherwise SQLite's own message.
std::string failureCause(int rc, sqlite3* db, const std::filesystem::path& file);

// An opened, checked connection with the statements the store keeps. upsert is empty when the
// file is only read.
struct Connection {
    sqlite::Db db;  // declared first so it outlives the statements
    sqlite::Stmt select;
    sqlite::Stmt upsert;
    sqlite::Stmt list;
    bool summed = true;  // false for an old store read as it is
};

}  // namespace engine::storerows
