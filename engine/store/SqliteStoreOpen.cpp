// Opening the store: every check a file must pass before the game trusts it, the repair of a
// damaged one from its last good copy, and the fallbacks that keep the stored values in play
// when nothing can be written.

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using storerows::Connection;

enum class Verdict { Good, Damaged, Unusable };

struct Checked {
    Verdict verdict = Verdict::Good;
    std::string reason;  // for Unusable: the cause a user can act on
    Connection c;
    bool fresh = false;  // made just now, holding nothing yet
    long keys = 0;
};

Checked failed(Verdict verdict, std::string reason) {
    Checked c;
    c.verdict = verdict;
    c.reason = std::move(reason);
    return c;
}

// Only a file whose content is wrong counts as damaged; a locked, unreadable or missing file is
// left exactly where it is.
Checked failedWith(int rc, sqlite3* db, const fs::path& file) {
    switch (sqlite::primary(rc)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return failed(Verdict::Damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        default: return failed(Verdict::Unusable, storerows::failureCause(rc, db, file));
    }
}

std::string lowered(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A key as it can be shown in a message: damage may have left any bytes in it.
std::string shown(const std::string& key) {
    std::string out;
    for (unsigned char ch : key.substr(0, 60)) out += std::isprint(ch) ? static_cast<char>(ch) : '?';
    return out;
}

enum class Layout { None, Current, Unsummed, Other };

// The prefs table must be a real table with a unique key, an untyped value column and (since rows
// carry checksums) an integer sum; anything else would mix up or round the values.
Layout tableLayout(sqlite3* db, int& rc) {
    sqlite::Stmt info;
    std::string error;
    rc = sqlite::prepare(db, "PRAGMA table_info(prefs)", info, error);
    if (rc != SQLITE_OK) return Layout::Other;
    bool keyOk = false, valueOk = false, sumOk = false;
    int columns = 0;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        ++columns;
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(info.get(), col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        const std::string name = text(1);
        const std::string type = lowered(text(2));
        const int pk = sqlite3_column_int(info.get(), 5);
        if (name == "key" && pk == 1) keyOk = true;
        if (name == "value" && pk == 0 && (type.empty() || type == "blob")) valueOk = true;
        if (name == "sum" && pk == 0 && type == "integer") sumOk = true;
    }
    if (rc != SQLITE_DONE) return Layout::Other;
    rc = SQLITE_OK;
    if (columns == 0) return Layout::None;
    std::string kind;
    sqlite::queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind, error);
    if (kind != "table" || !keyOk || !valueOk) return Layout::Other;
    if (columns == 2) return Layout::Unsummed;
    if (columns == 3 && sumOk) return Layout::Current;
    return Layout::Other;
}

// Adds the checksums to a store written before rows carried them, in one transaction, so the
// player's progress comes along whole or not at all.
int migrate(sqlite3* db, std::string& error) {
    if (int rc = sqlite::exec(db, "BEGIN IMMEDIATE", error); rc != SQLITE_OK) return rc;
    auto fail = [&](int rc) {
        std::string ignored;
        sqlite::exec(db, "ROLLBACK", ignored);
        return rc;
    };
    if (int rc = sqlite::exec(db, "ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0", error); rc != SQLITE_OK)
        return fail(rc);
    sqlite::Stmt rows, update;
    if (int rc = sqlite::prepare(db, "SELECT key, value FROM prefs", rows, error); rc != SQLITE_OK) return fail(rc);
    if (int rc = sqlite::prepare(db, "UPDATE prefs SET sum = ?2 WHERE key = ?1", update, error); rc != SQLITE_OK)
        return fail(rc);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(rows.get(), 0);
        const std::string key = k ? std::string(reinterpret_cast<const char*>(k),
                                                static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)))
                                  : std::string();
        std::int64_t sum = 0;
        // A value of a type the game never writes keeps sum 0 and is found by the row check.
        storerows::expectedSum(key, rows.get(), 1, sum);
        sqlite::StmtUse use(update.get());
        sqlite3_bind_text64(use.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_int64(use.get(), 2, sum);
        if (int u = sqlite3_step(use.get()); u != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return fail(u);
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return fail(rc);
    }
    rows.reset();
    update.reset();
    const std::string mark = "PRAGMA application_id = " + std::to_string(storerows::kApplicationId);
    if (int m = sqlite::exec(db, mark.c_str(), error); m != SQLITE_OK) return fail(m);
    if (int m = sqlite::exec(db, "COMMIT", error); m != SQLITE_OK) return fail(m);
    return SQLITE_OK;
}

int createFresh(sqlite3* db, std::string& error) {
    std::string sql = "BEGIN IMMEDIATE; ";
    sql.append(storerows::kCreateTable).append("; PRAGMA application_id = ");
    sql.append(std::to_string(storerows::kApplicationId)).append("; COMMIT");
    int rc = sqlite::exec(db, sql.c_str(), error);
    if (rc != SQLITE_OK) {
        std::string ignored;
        sqlite::exec(db, "ROLLBACK", ignored);
    }
    return rc;
}

// Opens file and proves it: whole pages, a log of its own, readable as a database, passing
// quick_check, marked as the game's store with no tables of another program, a usable table
// whose every row matches its checksum and no fewer values than its last good copy held
// (minKeys). With write, it is made ready for durable writes (created, or migrated when old);
// without, nothing on disk is changed.
Checked openChecked(const fs::path& file, bool write, long minKeys) {
    std::error_code ec;
    const auto st = fs::status(file, ec);
    if (fs::is_directory(st)) return failed(Verdict::Unusable, storefiles::causeOf(EISDIR, file));
    if (!fs::exists(st) && !write) return failed(Verdict::Unusable, file.string() + " does not exist");
    if (std::string damage = storefiles::pageDamage(file); !damage.empty()) return failed(Verdict::Damaged, damage);

    Checked c;
    std::string error;
    const auto access = write ? sqlite::Access::Create : sqlite::Access::ReadOnly;
    if (int rc = sqlite::openFile(file, c.c.db, error, access); rc != SQLITE_OK)
        return failedWith(rc, c.c.db.get(), file);
    sqlite3* db = c.c.db.get();
    // Until the file has proved sound, closing must not checkpoint into it or delete its -wal:
    // a damaged file goes aside with its side files exactly as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (write && sqlite3_db_readonly(db, "main") == 1) return failed(Verdict::Unusable, storefiles::causeOf(EROFS, file));

    std::string answer;
    if (int rc = sqlite::queryText(db, "PRAGMA quick_check", answer, error); rc != SQLITE_OK)
        return failedWith(rc, db, file);
    if (answer != "ok") return failed(Verdict::Damaged, "integrity check: " + answer);

    if (int rc = sqlite::queryText(db, "PRAGMA application_id", answer, error); rc != SQLITE_OK)
        return failedWith(rc, db, file);
    const long appId = std::strtol(answer.c_str(), nullptr, 10);
    if (appId != 0 && appId != storerows::kApplicationId)
        return failed(Verdict::Damaged, "it belongs to another program (application id " + answer + ")");
    {
        sqlite::Stmt names;
        if (int rc = sqlite::prepare(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                     names, error);
            rc != SQLITE_OK)
            return failedWith(rc, db, file);
        int rc;
        while ((rc = sqlite3_step(names.get())) == SQLITE_ROW) {
            const unsigned char* n = sqlite3_column_text(names.get(), 0);
            const std::string name = n ? reinterpret_cast<const char*>(n) : "";
            if (name != "prefs")
                return failed(Verdict::Damaged, "it holds \"" + shown(name) + "\", which belongs to another program");
        }
        if (rc != SQLITE_DONE) return failedWith(rc, db, file);
    }
    int rc = SQLITE_OK;
    const Layout layout = tableLayout(db, rc);
    if (rc != SQLITE_OK) return failedWith(rc, db, file);
    if (layout == Layout::Other) return failed(Verdict::Damaged, "its prefs table has an unexpected layout");
    // Our current stores are always marked; a changed mark is damage in the file's first page.
    if (layout == Layout::Current && appId != storerows::kApplicationId)
        return failed(Verdict::Damaged, "it is not marked as the game's store");
    c.fresh = layout == Layout::None;
    c.c.summed = layout == Layout::Current;

    if (write) {
        if (rc = sqlite::queryText(db, "PRAGMA journal_mode=WAL", answer, error); rc != SQLITE_OK)
            return failedWith(rc, db, file);
        if (lowered(answer) != "wal")
            log::warn("Store", file.string() + " could not use a write-ahead log (journal mode " + answer +
                                   "); writes stay durable but are slower");
        if (rc = sqlite::exec(db, "PRAGMA synchronous=FULL", error); rc != SQLITE_OK) return failedWith(rc, db, file);
        if (c.fresh && (rc = createFresh(db, error)) != SQLITE_OK) return failedWith(rc, db, file);
        if (layout == Layout::Unsummed) {
            if ((rc = migrate(db, error)) != SQLITE_OK) return failedWith(rc, db, file);
            log::info("Store", file.string() + ": its values now carry checksums");
        }
        c.c.summed = true;
    } else if (c.fresh) {
        if ((rc = sqlite::exec(db, storerows::kCreateTempTable, error)) != SQLITE_OK) return failedWith(rc, db, file);
    }

    {
        sqlite::Stmt rows;
        if (rc = sqlite::prepare(db, c.c.summed ? storerows::kList : storerows::kListUnsummed, rows, error);
            rc != SQLITE_OK)
            return failedWith(rc, db, file);
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(rows.get(), 0);
            const std::string key = k ? std::string(reinterpret_cast<const char*>(k),
                                                    static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)))
                                      : std::string();
            if (!storerows::intact(key, rows.get(), 1, 2, c.c.summed))
                return failed(Verdict::Damaged, "the saved value of \"" + shown(key) + "\" does not match its checksum");
            ++c.keys;
        }
        if (rc != SQLITE_DONE) return failedWith(rc, db, file);
    }
    if (c.keys < minKeys)
        return failed(Verdict::Damaged, "it holds " + std::to_string(c.keys) + " values, fewer than the " +
                                            std::to_string(minKeys) + " of its last good copy");

    struct Wanted {
        const char* sql;
        sqlite::Stmt* out;
    };
    std::vector<Wanted> wanted{{c.c.summed ? storerows::kSelect : storerows::kSelectUnsummed, &c.c.select},
                               {c.c.summed ? storerows::kList : storerows::kListUnsummed, &c.c.list}};
    if (write) wanted.push_back({storerows::kUpsert, &c.c.upsert});
    for (Wanted w : wanted)
        if (rc = sqlite::prepare(db, w.sql, *w.out, error); rc != SQLITE_OK)
            return failed(Verdict::Damaged, "its prefs table cannot be used: " + error);
    if (write) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

// Said both on the log and straight on stderr: the player must learn of it even when the log
// goes to a file.
void announce(const std::string& text) {
    log::error("Store", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// Copies the last good copy into place through a name of this process's own, so a copy cut
// short (a full disk) never stands as the store. Returns 0 or the errno of the failure.
int putBack(const fs::path& lastGood, const fs::path& file) {
    const fs::path temp = storefiles::uniqueTempPath(file);
    std::error_code ec;
    fs::copy_file(lastGood, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, file, ec);
    if (!ec) return 0;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return ec.value();
}

struct LastGood {
    fs::path path;
    bool exists = false;
    Checked check;  // Good: readable with check.keys values
    bool good() const { return exists && check.verdict == Verdict::Good; }
};

LastGood inspectLastGood(const fs::path& file) {
    LastGood lg;
    lg.path = storefiles::lastGoodPath(file);
    std::error_code ec;
    lg.exists = fs::exists(lg.path, ec);
    if (lg.exists) {
        lg.check = openChecked(lg.path, false, 0);
        lg.check.c = {};  // only its verdict and count are needed here
    }
    return lg;
}

struct Outcome {
    Checked checked;
    fs::path readFrom;  // the file the values come from
    StoreStatus status;
};

StoreStatus notSaving(StoreHealth health, const std::string& cause) {
    return {health, std::string(health == StoreHealth::ReadOnly ? "Progress will not be saved: " : "Progress cannot be saved: ")
                        .append(cause)
                        .append(".")};
}

// The last good copy read as it is, in memory for writes: the player keeps their progress
// for this session even though none of it can be saved.
Outcome standIn(const LastGood& lg, StoreHealth health, const std::string& cause) {
    Outcome out;
    out.status = notSaving(health, cause);
    if (!lg.good()) {
        out.checked = failed(Verdict::Unusable, cause);
        return out;
    }
    out.checked = openChecked(lg.path, false, 0);
    out.readFrom = lg.path;
    return out;
}

// The file is damaged (or missing or empty while the last good copy holds values): it goes aside
// and the last good copy (or a fresh store) takes its place.
Outcome recover(const fs::path& file, const std::string& reason, bool missing, LastGood& lg) {
    const auto now = std::chrono::system_clock::now();
    std::string head = "The preferences file " + file.string() + (missing ? " is missing" : " is damaged (" + reason + ")");
    if (storefiles::anyOnDisk(file)) {
        const fs::path target = storefiles::damagedPath(file, now);
        std::string error;
        if (!storefiles::moveAside(file, target, error)) {
            announce(head + " but could not be moved to " + target.string() + " (" + error +
                     "), so it was left untouched and is not used this session.");
            return standIn(lg, StoreHealth::CannotSave, file.string() + " is damaged and could not be set aside");
        }
        head += (missing ? ". What was left of it was moved to " : ". It was moved to ") + target.string();
    }

    std::string outcome;
    if (lg.good()) {
        if (int err = putBack(lg.path, file); err != 0) {
            // Never set the intact copy aside because no new file fits: play with its values.
            const std::string cause = storefiles::causeOf(err, file);
            announce(head + ". The last good copy " + lg.path.string() + " could not be put back (" + cause +
                     "); the game plays with its values, but progress cannot be saved.");
            return standIn(lg, StoreHealth::CannotSave, cause);
        }
        Outcome out;
        out.checked = openChecked(file, true, lg.check.keys);
        out.readFrom = file;
        if (out.checked.verdict == Verdict::Good) {
            announce(head + ". The last good copy " + lg.path.string() + " was restored.");
            return out;
        }
        announce(head + ". The last good copy " + lg.path.string() + " was put back but cannot be written (" +
                 out.checked.reason + "); the game plays with its values, but progress cannot be saved.");
        return standIn(lg, StoreHealth::CannotSave, out.checked.reason);
    }
    if (lg.exists) {
        // Kept aside as well rather than overwritten by the fresh store's copy later on.
        const fs::path target = storefiles::damagedPath(lg.path, now);
        std::string error;
        if (!storefiles::moveAside(lg.path, target, error)) {
            announce(head + ". Its last good copy " + lg.path.string() + " cannot be used either (" + lg.check.reason +
                     ") nor moved aside (" + error + ").");
            Outcome out;
            out.checked = failed(Verdict::Unusable, lg.path.string() + " is damaged and could not be set aside");
            return out;
        }
        lg.exists = false;
        outcome = ". The last good copy could not be restored either (" + lg.check.reason + ") and was moved to " +
                  target.string() + ". A fresh store was started.";
    } else {
        outcome = ". No last good copy was found, so a fresh store was started.";
    }
    Outcome out;
    out.checked = openChecked(file, true, 0);
    out.readFrom = file;
    if (out.checked.verdict == Verdict::Good) announce(head + outcome);
    else
        announce(head + ". A fresh store could not be made: " + out.checked.reason + ".");
    return out;
}

// Whether this process may write in the folder and the file: the system's answer, which holds
// for a read-only disk even for the administrator.
int writeBlocked(const fs::path& folder, const fs::path& file) {
    if (::access(folder.c_str(), W_OK) != 0) return errno;
    std::error_code ec;
    if (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0) return errno;
    return 0;
}

Outcome openForPlay(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        Outcome out;
        out.checked = failed(Verdict::Unusable, folder.string() + " is a file, not a folder");
        return out;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        Outcome out;
        out.checked = failed(Verdict::Unusable, storefiles::causeOf(ec.value(), folder));
        return out;
    }

    storefiles::removeStaleTemps(file);
    LastGood lg = inspectLastGood(file);
    if (lg.exists && !lg.good())
        log::warn("Store", "the last good copy " + lg.path.string() + " cannot be used: " + lg.check.reason);
    const long minKeys = lg.good() ? lg.check.keys : 0;

    if (int err = writeBlocked(folder, file); err != 0) {
        // Read the store as it is and keep the game's writes in memory.
        const std::string cause = storefiles::causeOf(err, file);
        Outcome out;
        out.status = notSaving(StoreHealth::ReadOnly, cause);
        out.checked = openChecked(file, false, minKeys);
        out.readFrom = file;
        if (out.checked.verdict == Verdict::Good) return out;
        log::warn("Store", file.string() + " cannot be read (" + out.checked.reason + "); reading its last good copy");
        return standIn(lg, StoreHealth::ReadOnly, cause);
    }

    const auto size = fs::file_size(file, ec);
    const bool missing = !fs::exists(file);
    if (lg.good() && (missing || size == 0)) return recover(file, "it is empty", missing, lg);

    Outcome out;
    out.checked = openChecked(file, true, minKeys);
    out.readFrom = file;
    if (out.checked.verdict == Verdict::Damaged) {
        const std::string reason = out.checked.reason;
        out.checked.c = {};
        return recover(file, reason, false, lg);
    }
    if (out.checked.verdict == Verdict::Unusable) {
        // A sound file that cannot be written now (a full disk, another program holding it):
        // read it as it is, or else the last good copy.
        const std::string cause = out.checked.reason;
        Outcome readOnly;
        readOnly.status = notSaving(StoreHealth::CannotSave, cause);
        readOnly.checked = openChecked(file, false, minKeys);
        readOnly.readFrom = file;
        if (readOnly.checked.verdict == Verdict::Good) return readOnly;
        return standIn(lg, StoreHealth::CannotSave, cause);
    }

    // The last good copy is refreshed only from a store that proved sound and holds at least
    // what the copy does; a store made just now replaces no copy.
    if (out.checked.fresh && lg.exists) return out;
    if (lg.exists && !lg.good()) {
        const fs::path target = storefiles::damagedPath(lg.path, std::chrono::system_clock::now());
        std::string error;
        if (!storefiles::moveAside(lg.path, target, error)) return out;
        log::warn("Store", "the unusable last good copy was moved to " + target.string());
    }
    storefiles::removeStaleTemps(lg.path);
    std::string error;
    int err = 0;
    if (!sqlite::backupTo(out.checked.c.db.get(), lg.path, error, &err))
        log::warn("Store", "could not refresh the last good copy of " + file.string() + ": " +
                               (err ? storefiles::causeOf(err, lg.path) : error));
    return out;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, StoreAccess access, std::string* why) {
    Outcome out;
    if (access == StoreAccess::Inspect) {
        out.checked = openChecked(file, false, 0);
        out.readFrom = file;
        if (out.checked.verdict == Verdict::Damaged) out.checked.reason = file.string() + " is damaged (" + out.checked.reason + ")";
        out.status = {StoreHealth::ReadOnly, ""};
    } else {
        out = openForPlay(file);
    }
    if (out.checked.verdict != Verdict::Good) {
        // A listing says why itself; the game's own open is logged.
        if (access == StoreAccess::Play)
            log::error("Store", "cannot open the preferences file " + file.string() + ": " + out.checked.reason);
        if (why) *why = out.checked.reason;
        return nullptr;
    }
    if (access == StoreAccess::Play) {
        if (out.status.saving()) log::info("Store", "using preferences file " + file.string());
        else
            announce(out.status.message + " (" + out.readFrom.string() + " is read; the game's writes stay in memory)");
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(out.readFrom, std::move(out.checked.c), out.status));
}

}  // namespace engine
