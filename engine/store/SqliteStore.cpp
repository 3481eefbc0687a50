#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key must stay alive and
// unchanged until the statement is reset or bound again.
void bindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool fitsInt(sqlite3_int64 v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// Infinities and NaN pass because a float can hold them. A finite 1e39 is refused: it exceeds the
// largest float, about 3.4e38, and the cast would be undefined.
bool fitsFloat(double d) { return !std::isfinite(d) || std::fabs(d) <= std::numeric_limits<float>::max(); }

std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    if (!t) return {};
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its size. Using it also keeps zero bytes inside the text.
    return std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

// Values put there by hand (other types, or numbers out of our range) are listed as they are.
std::string valueText(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, col);
            // A stored 3000000000 does not fit an int, so it is listed with all its digits instead
            // of being cut by the cast.
            return fitsInt(v) ? formatStoredInt(static_cast<int>(v)) : std::to_string(v);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(stmt, col);
            if (fitsFloat(d)) return formatStoredFloat(static_cast<float>(d));
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            // to_chars writes no terminating zero, so res.ptr marks the end.
            return std::string(buf, res.ptr);
        }
        default: return columnText(stmt, col);
    }
}

}  // namespace

SqliteStore::SqliteStore(fs::path file, storerows::Connection connection, StoreStatus status, std::string notice)
    : file_(std::move(file)), c_(std::move(connection)), status_(std::move(status)), notice_(std::move(notice)) {}

SqliteStore::~SqliteStore() {  // NOLINT(bugprone-exception-escape): see the header
    if (!c_.upsert) return;
    if (!pending_.empty()) {
        std::string cause;
        if (!commitPending(cause))
            log::error("Store", std::to_string(pending_.size()) + " value(s) could not be saved in " + file_.string() +
                                    " before the game closed: " + status_.message);
    }
    closeLog();
}

// At close SQLite copies the log into the file and deletes the log, with a sync of the log
// (each commit synced it already) and one of the file. Copied here without SQLite's syncs and
// made durable by one sync of the file, the log is deleted only once the file holds all of it;
// if that sync fails, the log is left for the next start to read.
void SqliteStore::closeLog() {
    sqlite3* db = c_.db.get();
    if (!db || sqlite3_get_autocommit(db) == 0) return;
    std::string error;
    if (sqlite::exec(db, "PRAGMA synchronous=OFF", error) != SQLITE_OK) return;
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    bool synced = rc == SQLITE_OK && copied == logFrames;
    if (synced && logFrames > 0) {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (!synced) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool SqliteStore::findRow(const std::string& key, sqlite3_stmt* stmt) {
    bindKey(stmt, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (storerows::intact(key, stmt, 0, 1, c_.summed)) return true;
        // Found after the open-time check, so the file changed under the game: the value is not
        // trusted, and the next start sets the file aside.
        log::error("Store", "the saved value of \"" + key + "\" in " + file_.string() +
                                " does not match its checksum; it is read as absent");
        return false;
    }
    // SQLITE_DONE only means the key is absent and is not logged. A real read error is logged, yet
    // it also returns false, so callers fall back to their default.
    if (rc != SQLITE_DONE)
        log::error("Store",
                   "could not read \"" + key + "\" from " + file_.string() + ": " + sqlite3_errmsg(c_.db.get()));
    return false;
}

int SqliteStore::readInt(const std::string& key, int defaultValue) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : defaultValue;
    }
    sqlite::StmtUse use(c_.select.get());
    if (!findRow(key, use.get()) || sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(use.get(), 0);
    return fitsInt(v) ? static_cast<int>(v) : defaultValue;
}

float SqliteStore::readFloat(const std::string& key, float defaultValue) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        const float* v = std::get_if<float>(&it->second);
        return v ? *v : defaultValue;
    }
    sqlite::StmtUse use(c_.select.get());
    if (!findRow(key, use.get()) || sqlite3_column_type(use.get(), 0) != SQLITE_FLOAT) return defaultValue;
    double d = sqlite3_column_double(use.get(), 0);
    return fitsFloat(d) ? static_cast<float>(d) : defaultValue;
}

std::optional<PreferenceStore::Value> SqliteStore::readValue(const std::string& key) {
    // A value still waiting for the disk is the one kept: an equal write would add nothing.
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    sqlite::StmtUse use(c_.select.get());
    if (!findRow(key, use.get())) return std::nullopt;
    switch (sqlite3_column_type(use.get(), 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(use.get(), 0);
            if (fitsInt(v)) return Value(static_cast<int>(v));
            return std::nullopt;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(use.get(), 0);
            if (fitsFloat(d)) return Value(static_cast<float>(d));
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

bool SqliteStore::readHasKey(const std::string& key) {
    if (pending_.count(key)) return true;
    sqlite::StmtUse use(c_.select.get());
    return findRow(key, use.get());
}

bool SqliteStore::writeRow(const std::string& key, const Value& value, std::string& cause) {
    sqlite::StmtUse use(c_.upsert.get());
    bindKey(use.get(), key);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(use.get(), 2, *i);
        sqlite3_bind_int64(use.get(), 3, storerows::checksum(key, static_cast<std::int64_t>(*i)));
    } else {
        // Every float is exactly a double, and the untyped column keeps it as that double.
        const double d = static_cast<double>(std::get<float>(value));
        sqlite3_bind_double(use.get(), 2, d);
        sqlite3_bind_int64(use.get(), 3, storerows::checksum(key, d));
    }
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_DONE) return true;
    cause = storerows::failureCause(rc, c_.db.get(), file_);
    log::error("Store", "could not save \"" + key + "\" in " + file_.string() + ": " + cause);
    return false;
}

bool SqliteStore::commitPending(std::string& cause) {
    sqlite3* db = c_.db.get();
    std::string error;
    // IMMEDIATE takes the write lock at once, so a busy file fails here, before any row.
    int rc = sqlite::exec(db, "BEGIN IMMEDIATE", error);
    if (rc != SQLITE_OK) {
        cause = storerows::failureCause(rc, db, file_);
        log::error("Store", "could not start saving in " + file_.string() + ": " + cause);
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : pending_)
        if (!writeRow(key, value, cause)) {
            ok = false;
            break;
        }
    if (ok) {
        rc = sqlite::exec(db, "COMMIT", error);
        if (rc == SQLITE_OK) {
            pending_.clear();
            return true;
        }
        cause = storerows::failureCause(rc, db, file_);
        log::error("Store", "could not save " + std::to_string(pending_.size()) + " value(s) in " + file_.string() +
                                ": " + cause);
    }
    // Nothing of the group reaches the file. SQLite may have rolled back by itself already (a
    // full disk during the commit); a second rollback would only fail.
    if (!sqlite3_get_autocommit(db)) {
        std::string ignored;
        sqlite::exec(db, "ROLLBACK", ignored);
    }
    return false;
}

bool SqliteStore::keep(const Values& values) {
    // Joined with anything still waiting from an earlier failure: one commit lands them all, and
    // every event among them whole.
    for (const auto& [key, value] : values) pending_[key] = value;
    if (!c_.upsert) return true;  // read-only: the game plays on; status() has told the player
    std::string cause;
    if (commitPending(cause)) {
        if (status_.health == StoreHealth::CannotSave) {
            status_ = {};
            log::info("Store", "saving in " + file_.string() + " works again; every value is on disk");
        }
        return true;
    }
    if (status_.saving()) {
        status_ = {StoreHealth::CannotSave, "Progress cannot be saved: " + cause + "."};
        log::error("Store", status_.message + " Values are kept in memory and saved when writing works again.");
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::readEntries() {
    std::map<std::string, std::string> merged;
    sqlite::StmtUse use(c_.list.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
        std::string key = columnText(use.get(), 0);
        if (storerows::intact(key, use.get(), 1, 2, c_.summed)) merged[key] = valueText(use.get(), 1);
    }
    if (rc != SQLITE_DONE)
        log::error("Store", "could not list the values in " + file_.string() + ": " + sqlite3_errmsg(c_.db.get()));
    for (const auto& [key, value] : pending_) merged[key] = formatStoredValue(value);
    return {merged.begin(), merged.end()};
}

}  // namespace engine
