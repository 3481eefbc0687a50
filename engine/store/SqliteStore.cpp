#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type and so no affinity: SQLite keeps each value's own
// storage class (INTEGER or REAL), which is what keeps an int an int and a float exact.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kList = "SELECT key, value FROM prefs ORDER BY key";

enum class Verdict { Good, Damaged, Unusable };

struct Checked {
    Verdict verdict = Verdict::Good;
    std::string reason;
    sqlite::Db db;
    sqlite::Stmt select;
    sqlite::Stmt upsert;
    sqlite::Stmt list;
};

// Only a file whose content is wrong counts as damaged; a locked, unreadable or missing file is
// left exactly where it is.
Verdict verdictFor(int rc) {
    switch (sqlite::primary(rc)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return Verdict::Damaged;
        default: return Verdict::Unusable;
    }
}

Checked failed(Verdict verdict, std::string reason) {
    Checked c;
    c.verdict = verdict;
    c.reason = std::move(reason);
    return c;
}

std::string lowered(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// An existing prefs table must be a real table with a unique key and an untyped value column;
// anything else would mix up or round the values.
Checked checkTable(sqlite3* db) {
    sqlite::Stmt info;
    std::string error;
    if (int rc = sqlite::prepare(db, "PRAGMA table_info(prefs)", info, error); rc != SQLITE_OK)
        return failed(verdictFor(rc), error);
    bool keyOk = false;
    bool valueOk = false;
    int columns = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        ++columns;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(info.get(), col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        std::string name = text(1);
        std::string type = lowered(text(2));
        int pk = sqlite3_column_int(info.get(), 5);
        if (name == "key" && pk == 1) keyOk = true;
        if (name == "value" && pk == 0 && (type.empty() || type == "blob")) valueOk = true;
    }
    if (rc != SQLITE_DONE) return failed(verdictFor(rc), sqlite3_errmsg(db));
    if (columns == 0) return {};  // no table yet: it is made next
    std::string kind;
    sqlite::queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind, error);
    if (kind != "table" || columns != 2 || !keyOk || !valueOk)
        return failed(Verdict::Damaged, "its prefs table has an unexpected layout");
    return {};
}

// Opens file and proves it usable: readable as a database, passing quick_check, with a usable
// table, configured for durable writes and with the kept statements prepared.
Checked openChecked(const fs::path& file) {
    Checked c;
    std::string error;
    if (int rc = sqlite::openFile(file, c.db, error); rc != SQLITE_OK) return failed(verdictFor(rc), error);
    sqlite3* db = c.db.get();
    // Until the file has proved sound, closing must not checkpoint into it or delete its -wal:
    // a damaged file goes aside with its side files exactly as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return failed(Verdict::Unusable, "the file is read-only");

    std::string answer;
    if (int rc = sqlite::queryText(db, "PRAGMA quick_check", answer, error); rc != SQLITE_OK)
        return failed(verdictFor(rc), error);
    if (answer != "ok") return failed(Verdict::Damaged, "integrity check: " + answer);

    if (Checked t = checkTable(db); t.verdict != Verdict::Good) return t;

    if (int rc = sqlite::queryText(db, "PRAGMA journal_mode=WAL", answer, error); rc != SQLITE_OK)
        return failed(verdictFor(rc), error);
    if (lowered(answer) != "wal")
        log::warn("Store", file.string() + " could not use a write-ahead log (journal mode " + answer +
                               "); writes stay durable but are slower");
    if (int rc = sqlite::exec(db, "PRAGMA synchronous=FULL", error); rc != SQLITE_OK)
        return failed(verdictFor(rc), error);

    if (int rc = sqlite::exec(db, kCreateTable, error); rc != SQLITE_OK) return failed(verdictFor(rc), error);

    struct Wanted {
        const char* sql;
        sqlite::Stmt* out;
    };
    for (Wanted w : {Wanted{kSelect, &c.select}, Wanted{kUpsert, &c.upsert}, Wanted{kList, &c.list}}) {
        if (int rc = sqlite::prepare(db, w.sql, *w.out, error); rc != SQLITE_OK) {
            // A plain SQL error here means the table is not the one these statements expect.
            Verdict v = sqlite::primary(rc) == SQLITE_ERROR ? Verdict::Damaged : verdictFor(rc);
            return failed(v, "its prefs table cannot be used: " + error);
        }
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

void removeWithSideFiles(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path p = file;
        p += suffix;
        fs::remove(p, ec);
    }
}

// Said both on the log and straight on stderr: the player must learn of it even when the log
// goes to a file.
void announce(const std::string& text) {
    log::error("Store", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// Sets the damaged file aside and puts the last good copy (or a fresh store) in its place.
Checked recover(const fs::path& file, const std::string& reason) {
    const auto now = std::chrono::system_clock::now();
    const fs::path target = storefiles::damagedPath(file, now);
    std::string error;
    if (!storefiles::moveAside(file, target, error)) {
        announce("The preferences file " + file.string() + " is damaged (" + reason + ") but could not be moved to " +
                 target.string() + " (" + error + "), so it was left untouched and is not used this session.");
        return failed(Verdict::Unusable, "it is damaged and could not be set aside");
    }
    const std::string head =
        "The preferences file " + file.string() + " is damaged (" + reason + "). It was moved to " + target.string();

    const fs::path lastGood = storefiles::lastGoodPath(file);
    std::error_code ec;
    std::string outcome;
    if (fs::exists(lastGood, ec)) {
        fs::copy_file(lastGood, file, ec);
        Checked restored = ec ? failed(Verdict::Unusable, ec.message()) : openChecked(file);
        if (restored.verdict == Verdict::Good) {
            announce(head + ". The last good copy " + lastGood.string() + " was restored.");
            return restored;
        }
        restored.db.reset();
        removeWithSideFiles(file);
        // Kept aside as well rather than overwritten by the fresh store's copy later on.
        const fs::path lastGoodTarget = storefiles::damagedPath(lastGood, now);
        std::string moveError;
        if (storefiles::moveAside(lastGood, lastGoodTarget, moveError))
            outcome = ". The last good copy could not be restored either (" + restored.reason + ") and was moved to " +
                      lastGoodTarget.string() + ". A fresh store was started.";
        else
            return failed(Verdict::Unusable, "it is damaged (" + reason + "), was moved to " + target.string() +
                                                 ", and its last good copy could neither be restored (" +
                                                 restored.reason + ") nor moved aside (" + moveError + ")");
    } else {
        outcome = ". No last good copy was found, so a fresh store was started.";
    }
    Checked fresh = openChecked(file);
    if (fresh.verdict == Verdict::Good) announce(head + outcome);
    else
        announce(head + ". A fresh store could not be made: " + fresh.reason + ".");
    return fresh;
}

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool fitsInt(sqlite3_int64 v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool fitsFloat(double d) { return !std::isfinite(d) || std::fabs(d) <= std::numeric_limits<float>::max(); }

std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    if (!t) return {};
    return std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
}

// Values put there by hand (other types, or numbers out of our range) are listed as they are.
std::string valueText(sqlite3_stmt* stmt, int col) {
    switch (sqlite3_column_type(stmt, col)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(stmt, col);
            return fitsInt(v) ? formatStoredInt(static_cast<int>(v)) : std::to_string(v);
        }
        case SQLITE_FLOAT: {
            double d = sqlite3_column_double(stmt, col);
            if (fitsFloat(d)) return formatStoredFloat(static_cast<float>(d));
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            return std::string(buf, res.ptr);
        }
        default: return columnText(stmt, col);
    }
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            log::error("Store", "cannot create the folder " + file.parent_path().string() +
                                    " for the preferences file: " + ec.message());
            return nullptr;
        }
    }
    Checked c = openChecked(file);
    if (c.verdict == Verdict::Damaged) {
        const std::string reason = c.reason;
        c.db.reset();
        c = recover(file, reason);
    }
    if (c.verdict != Verdict::Good) {
        log::error("Store", "cannot open the preferences file " + file.string() + ": " + c.reason);
        return nullptr;
    }

    std::string error;
    if (!sqlite::backupTo(c.db.get(), storefiles::lastGoodPath(file), error))
        log::warn("Store", "could not refresh the last good copy of " + file.string() + ": " + error);
    log::info("Store", "using preferences file " + file.string());
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(file, std::move(c.db), std::move(c.select), std::move(c.upsert), std::move(c.list)));
}

SqliteStore::SqliteStore(fs::path file, sqlite::Db db, sqlite::Stmt select, sqlite::Stmt upsert, sqlite::Stmt list)
    : file_(std::move(file)),
      db_(std::move(db)),
      select_(std::move(select)),
      upsert_(std::move(upsert)),
      list_(std::move(list)) {}

SqliteStore::~SqliteStore() = default;

void SqliteStore::logReadFailure(const std::string& key) {
    log::error("Store", "could not read \"" + key + "\" from " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
}

bool SqliteStore::commit(const std::string& key, sqlite::StmtUse& use) {
    if (sqlite3_step(use.get()) == SQLITE_DONE) return true;
    log::error("Store", "could not save \"" + key + "\" in " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    return false;
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    sqlite::StmtUse use(select_.get());
    bindKey(use.get(), key);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return defaultValue;
        sqlite3_int64 v = sqlite3_column_int64(use.get(), 0);
        return fitsInt(v) ? static_cast<int>(v) : defaultValue;
    }
    if (rc != SQLITE_DONE) logReadFailure(key);
    return defaultValue;
}

bool SqliteStore::setInt(const std::string& key, int value) {
    sqlite::StmtUse use(upsert_.get());
    bindKey(use.get(), key);
    sqlite3_bind_int(use.get(), 2, value);
    return commit(key, use);
}

float SqliteStore::getFloat(const std::string& key, float defaultValue) {
    sqlite::StmtUse use(select_.get());
    bindKey(use.get(), key);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(use.get(), 0) != SQLITE_FLOAT) return defaultValue;
        double d = sqlite3_column_double(use.get(), 0);
        return fitsFloat(d) ? static_cast<float>(d) : defaultValue;
    }
    if (rc != SQLITE_DONE) logReadFailure(key);
    return defaultValue;
}

bool SqliteStore::setFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which would read back as "no value": refuse it openly instead.
    if (std::isnan(value)) {
        log::error("Store", "not saving \"" + key + "\": the value is not a number");
        return false;
    }
    sqlite::StmtUse use(upsert_.get());
    bindKey(use.get(), key);
    // Every float is exactly a double, and the untyped column keeps it as that double.
    sqlite3_bind_double(use.get(), 2, static_cast<double>(value));
    return commit(key, use);
}

bool SqliteStore::hasKey(const std::string& key) {
    sqlite::StmtUse use(select_.get());
    bindKey(use.get(), key);
    int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) logReadFailure(key);
    return false;
}

std::vector<std::pair<std::string, std::string>> SqliteStore::entries() {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite::StmtUse use(list_.get());
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) out.emplace_back(columnText(use.get(), 0), valueText(use.get(), 1));
    if (rc != SQLITE_DONE)
        log::error("Store", "could not list the values in " + file_.string() + ": " + sqlite3_errmsg(db_.get()));
    return out;
}

}  // namespace engine
