/*
 * Decides whether an SQLite file can serve as the store, and answers with a verdict, a reason and,
 * when the file is good, an open connection with its statements prepared. The checks run from the
 * outside in: file kind, pages, SQLite's own check, ownership, table layout, then the rows one by
 * one. A file opened for writing is created or migrated between the layout check and the row
 * check, so the rows are judged in their final form. The first failure ends the run, and its
 * verdict steers the caller: Damaged gets a file set aside during play, Unusable leaves it where
 * it is.
 */
#include "engine/store/StoreCheck.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine::storecheck {

namespace fs = std::filesystem;

// The result holds no connection. A caller that returns it drops its own local Checked, and the
// connection opened there goes with it.
Checked failed(Verdict verdict, std::string reason) {
    Checked c;
    c.verdict = verdict;
    c.reason = std::move(reason);
    return c;
}

namespace {

// Only a file whose content is wrong counts as damaged; a locked, unreadable or missing file is
// left exactly where it is.
Checked failedWith(int rc, sqlite3* db, const fs::path& file) {
    // The cases are primary codes, so an extended one such as 267 (SQLITE_CORRUPT_VTAB) has to be
    // reduced to 11 (SQLITE_CORRUPT) to match. The message is copied into a string here because
    // SQLite's text belongs to a connection that closes when the caller returns.
    switch (sqlite::primary(rc)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return failed(Verdict::Damaged, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        default: return failed(Verdict::Unusable, storerows::failureCause(rc, db, file));
    }
}

// The cast through unsigned char is needed because std::tolower is undefined for negative char
// values.
std::string lowered(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A key as it can be shown in a message: damage may have left any bytes in it.
std::string shown(const std::string& key) {
    // Cut to 60 bytes, with each unprintable byte turned into '?', so a broken key can neither
    // flood nor garble the log.
    std::string out;
    for (unsigned char ch : key.substr(0, 60)) out += std::isprint(ch) ? static_cast<char>(ch) : '?';
    return out;
}

// None means there is no prefs table yet, Unsummed has key and value only, and Current has sum as
// well. Other is also the answer when SQLite failed, so rc must be looked at first.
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
        // Column 5 is the position within the primary key, counted from 1, and 0 for a column
        // outside it.
        const int pk = sqlite3_column_int(info.get(), 5);
        if (name == "key" && pk == 1) keyOk = true;
        // No type and BLOB both leave a value as it was stored, while an INTEGER column, for
        // example, would turn the text "12" into a number.
        if (name == "value" && pk == 0 && (type.empty() || type == "blob")) valueOk = true;
        if (name == "sum" && pk == 0 && type == "integer") sumOk = true;
    }
    if (rc != SQLITE_DONE) return Layout::Other;
    // The loop ends on SQLITE_DONE, which is not SQLITE_OK and would look like a failure to the
    // caller.
    rc = SQLITE_OK;
    if (columns == 0) return Layout::None;
    std::string kind;
    sqlite::queryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind, error);
    if (kind != "table" || !keyOk || !valueOk) return Layout::Other;
    // Column names are unique within a table, so with key and value both found, two columns can
    // only be those two.
    if (columns == 2) return Layout::Unsummed;
    if (columns == 3 && sumOk) return Layout::Current;
    return Layout::Other;
}

// Adds the checksums to a store written before rows carried them, in one transaction, so the
// player's progress comes along whole or not at all.
int migrate(sqlite3* db, std::string& error) {
    // IMMEDIATE takes the write lock at once, so another writer is met here rather than halfway
    // through the rows.
    if (int rc = sqlite::exec(db, "BEGIN IMMEDIATE", error); rc != SQLITE_OK) return rc;
    auto fail = [&](int rc) {
        // The rollback gets a string of its own, so the first failure's text in error and its code
        // both survive.
        std::string ignored;
        sqlite::exec(db, "ROLLBACK", ignored);
        return rc;
    };
    // SQLite accepts a new NOT NULL column only with a default that is not null; rows hold 0 until
    // the loop below gives them their sum.
    if (int rc = sqlite::exec(db, "ALTER TABLE prefs ADD COLUMN sum INTEGER NOT NULL DEFAULT 0", error);
        rc != SQLITE_OK)
        return fail(rc);
    sqlite::Stmt rows, update;
    if (int rc = sqlite::prepare(db, "SELECT key, value FROM prefs", rows, error); rc != SQLITE_OK) return fail(rc);
    if (int rc = sqlite::prepare(db, "UPDATE prefs SET sum = ?2 WHERE key = ?1", update, error); rc != SQLITE_OK)
        return fail(rc);
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(rows.get(), 0);
        // The length comes from SQLite, so a key with a zero byte inside is kept whole. The text
        // is fetched first because that call may convert the value and change its size.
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
    // The mark is set inside the same transaction as the sums: openChecked takes a table with sums
    // but no mark for damaged.
    const std::string mark = "PRAGMA application_id = " + std::to_string(storerows::kApplicationId);
    if (int m = sqlite::exec(db, mark.c_str(), error); m != SQLITE_OK) return fail(m);
    if (int m = sqlite::exec(db, "COMMIT", error); m != SQLITE_OK) return fail(m);
    return SQLITE_OK;
}

int createFresh(sqlite3* db, std::string& error) {
    std::string sql = "BEGIN IMMEDIATE; ";
    sql.append(storerows::kCreateTable).append("; PRAGMA application_id = ");
    sql.append(std::to_string(storerows::kApplicationId)).append("; COMMIT");
    // The script stops at the first statement that fails, which can leave its transaction open;
    // hence the rollback below. If BEGIN itself failed, there is nothing to roll back and that
    // error is ignored.
    int rc = sqlite::exec(db, sql.c_str(), error);
    if (rc != SQLITE_OK) {
        std::string ignored;
        sqlite::exec(db, "ROLLBACK", ignored);
    }
    return rc;
}

}  // namespace

// With write false a missing file is an error and nothing is created or migrated. minKeys is the
// least number of values the file must hold; 0 switches that check off.
Checked openChecked(const fs::path& file, bool write, long minKeys) {
    std::error_code ec;
    const auto st = fs::status(file, ec);
    if (fs::is_directory(st)) return failed(Verdict::Unusable, storefiles::causeOf(EISDIR, file));
    if (!fs::exists(st) && !write) return failed(Verdict::Unusable, file.string() + " does not exist");
    // SQLite would open a named pipe or a device in the file's place (or its log's) and wait on it
    // for ever; only regular files are stores.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path part = file;
        // += extends the file name itself, giving "prefs.db-wal" for "prefs.db"; the / operator
        // would look inside a folder of that name.
        part += suffix;
        if (std::string kind = files::specialFileProblem(part); !kind.empty())
            return failed(Verdict::Unusable, part.string() + " " + kind);
    }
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
    // SQLite may fall back to a read-only connection when the system refuses writing, so a
    // successful open does not prove the file can be written.
    if (write && sqlite3_db_readonly(db, "main") == 1)
        return failed(Verdict::Unusable, storefiles::causeOf(EROFS, file));

    std::string answer;
    if (int rc = sqlite::queryText(db, "PRAGMA quick_check", answer, error); rc != SQLITE_OK)
        return failedWith(rc, db, file);
    if (answer != "ok") return failed(Verdict::Damaged, "integrity check: " + answer);

    if (int rc = sqlite::queryText(db, "PRAGMA application_id", answer, error); rc != SQLITE_OK)
        return failedWith(rc, db, file);
    // 0 is SQLite's value for a file that was not marked. It passes here for new and unsummed
    // stores, and is refused below once the layout turns out to be Current.
    const long appId = std::strtol(answer.c_str(), nullptr, 10);
    if (appId != 0 && appId != storerows::kApplicationId)
        return failed(Verdict::Damaged, "it belongs to another program (application id " + answer + ")");
    {
        sqlite::Stmt names;
        // In LIKE an underscore matches any character, so it is escaped to skip only SQLite's own
        // names, such as the automatic index behind a unique key.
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
    // Tested before the layout, so that a file SQLite merely failed to read, a locked one for
    // instance, is not taken for damaged.
    if (rc != SQLITE_OK) return failedWith(rc, db, file);
    if (layout == Layout::Other) return failed(Verdict::Damaged, "its prefs table has an unexpected layout");
    // Our current stores are always marked; a changed mark is damage in the file's first page.
    if (layout == Layout::Current && appId != storerows::kApplicationId)
        return failed(Verdict::Damaged, "it is not marked as the game's store");
    c.fresh = layout == Layout::None;
    c.c.summed = layout == Layout::Current;

    if (write) {
        // Switching to WAL changes the file's header, so it waits until the file is known to be
        // the game's.
        if (rc = sqlite::queryText(db, "PRAGMA journal_mode=WAL", answer, error); rc != SQLITE_OK)
            return failedWith(rc, db, file);
        // When the mode cannot be changed, SQLite may report the one still in use instead of an
        // error, so the answer has to be compared.
        if (lowered(answer) != "wal")
            log::warn("Store", file.string() + " could not use a write-ahead log (journal mode " + answer +
                                   "); writes stay durable but are slower");
        // In WAL mode FULL syncs the log at each commit; NORMAL could lose the latest commits in a
        // power cut.
        if (rc = sqlite::exec(db, "PRAGMA synchronous=FULL", error); rc != SQLITE_OK) return failedWith(rc, db, file);
        if (c.fresh && (rc = createFresh(db, error)) != SQLITE_OK) return failedWith(rc, db, file);
        if (layout == Layout::Unsummed) {
            if ((rc = migrate(db, error)) != SQLITE_OK) return failedWith(rc, db, file);
            log::info("Store", file.string() + ": its values now carry checksums");
        }
        // After creation or migration the table has sums, whatever the layout was before, and the
        // SQL chosen below depends on this.
        c.c.summed = true;
    } else if (c.fresh) {
        // A temporary table lives outside the file, so the statements below can be prepared for a
        // store without prefs while the file stays unchanged.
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
            // One bad row condemns the whole file. After a migration this also tests the sums just
            // written.
            if (!storerows::intact(key, rows.get(), 1, 2, c.c.summed))
                return failed(Verdict::Damaged,
                              "the saved value of \"" + shown(key) + "\" does not match its checksum");
            ++c.keys;
        }
        if (rc != SQLITE_DONE) return failedWith(rc, db, file);
    }
    // Lost rows leave no bad checksum behind, so only the count shows them: 9 values against a
    // last good copy of 12 is damage, while 12 or more pass.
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
    // Prepared last, when the table has its final columns. The pointers lead into c, so the
    // statements travel with the returned connection; a read-only one gets no upsert.
    for (Wanted w : wanted)
        if (rc = sqlite::prepare(db, w.sql, *w.out, error); rc != SQLITE_OK)
            return failed(Verdict::Damaged, "its prefs table cannot be used: " + error);
    // The file has passed, so closing may again copy the log into it. A read-only connection keeps
    // the block.
    if (write) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return c;
}

}  // namespace engine::storecheck
