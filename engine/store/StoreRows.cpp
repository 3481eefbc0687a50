/*
 * Computes the checksum that ties a row's key, value type and value together, compares it with the
 * stored one, and turns a failed SQLite call into words. Both checksum overloads feed fnv, and
 * intact reaches them through expectedSum, which picks the overload from the storage class SQLite
 * reports.
 */
#include "engine/store/StoreRows.h"

#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cerrno>

#include <cstring>

namespace engine::storerows {
namespace {

// FNV-1a over the key, a type mark and the value's eight bytes in a fixed order: cheap, and any
// single changed byte changes the sum.
std::int64_t fnv(const std::string& key, char type, std::uint64_t bits) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](unsigned char b) {
        h ^= b;
        h *= 0x100000001b3ull;
    };
    for (char c : key) mix(static_cast<unsigned char>(c));
    mix(0);
    mix(static_cast<unsigned char>(type));
    // Shifting takes the lowest byte first whatever the machine's byte order, so a store gives the
    // same sums on another machine.
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(bits >> (8 * i)));
    std::int64_t out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

}  // namespace

std::int64_t checksum(const std::string& key, std::int64_t value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return fnv(key, 'i', bits);
}

// The type mark keeps equal numbers apart: the integer 1 and the float 1.0 get different sums.
std::int64_t checksum(const std::string& key, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return fnv(key, 'f', bits);
}

// Text, blob and NULL values return false and leave sum as it was.
bool expectedSum(const std::string& key, sqlite3_stmt* stmt, int valueColumn, std::int64_t& sum) {
    switch (sqlite3_column_type(stmt, valueColumn)) {
        case SQLITE_INTEGER:
            sum = checksum(key, static_cast<std::int64_t>(sqlite3_column_int64(stmt, valueColumn)));
            return true;
        case SQLITE_FLOAT: sum = checksum(key, sqlite3_column_double(stmt, valueColumn)); return true;
        default: return false;
    }
}

bool intact(const std::string& key, sqlite3_stmt* stmt, int valueColumn, int sumColumn, bool summed) {
    if (!summed) return true;
    // Checked first because SQLite reads a NULL or text sum as a number, which could then be
    // compared as if it were real.
    if (sqlite3_column_type(stmt, sumColumn) != SQLITE_INTEGER) return false;
    std::int64_t sum = 0;
    return expectedSum(key, stmt, valueColumn, sum) && sum == sqlite3_column_int64(stmt, sumColumn);
}

std::string failureCause(int rc, sqlite3* db, const std::filesystem::path& file) {
    const int err = sqlite::systemErrno(db);
    switch (sqlite::primary(rc)) {
        case SQLITE_FULL: return storefiles::causeOf(ENOSPC, file);
        // Without a system error to go by, a read-only result is reported as a read-only file
        // system.
        case SQLITE_READONLY: return storefiles::causeOf(err ? err : EROFS, file);
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return file.string() + " is in use by another program";
        default: break;
    }
    if (err != 0) return storefiles::causeOf(err, file);
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

}  // namespace engine::storerows
