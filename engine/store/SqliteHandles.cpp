#include "engine/store/SqliteHandles.h"

#include <sqlite3.h>

#include <system_error>

namespace engine::sqlite {

void CloseDb::operator()(sqlite3* db) const {
    // close_v2 waits for any statement still alive, so member order can never leak a handle.
    sqlite3_close_v2(db);
}

void FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

int primary(int rc) { return rc & 0xff; }

int openFile(const std::filesystem::path& file, Db& db, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db handle(raw);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return rc;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another copy of the game briefly holding the file must not look like a broken file.
    sqlite3_busy_timeout(raw, 2000);
    db = std::move(handle);
    return SQLITE_OK;
}

int prepare(sqlite3* db, std::string_view sql, Stmt& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw,
                                nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db);
    return rc;
}

int exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& answer, std::string& error) {
    Stmt stmt;
    answer.clear();
    if (int rc = prepare(db, sql, stmt, error); rc != SQLITE_OK) return rc;
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt.get(), 0))
            answer.assign(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)));
        return SQLITE_OK;
    }
    if (rc == SQLITE_DONE) return SQLITE_OK;
    error = sqlite3_errmsg(db);
    return rc;
}

bool backupTo(sqlite3* db, const std::filesystem::path& target, std::string& error) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::path leftover = temp;
        leftover += suffix;
        std::filesystem::remove(leftover, ec);
    }
    {
        Db dest;
        if (openFile(temp, dest, error) != SQLITE_OK) return false;
        sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", db, "main");
        if (!backup) {
            error = sqlite3_errmsg(dest.get());
            return false;
        }
        int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = sqlite3_errstr(rc);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

StmtUse::~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

}  // namespace engine::sqlite
