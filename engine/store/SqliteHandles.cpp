#include "engine/store/SqliteHandles.h"

#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace engine::sqlite {

void CloseDb::operator()(sqlite3* db) const {
    // close_v2 waits for any statement still alive, so member order can never leak a handle.
    sqlite3_close_v2(db);
}

void FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

int primary(int rc) { return rc & 0xff; }

int systemErrno(sqlite3* db) { return db ? sqlite3_system_errno(db) : 0; }

namespace {

// A file name as a URI path: the characters a URI gives meaning to are escaped.
std::string uriFor(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (unsigned char ch : file.string()) {
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20 || ch >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            uri += buf;
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return uri;
}

}  // namespace

int openFile(const std::filesystem::path& file, Db& db, std::string& error, Access access) {
    sqlite3* raw = nullptr;
    int rc;
    if (access == Access::ReadOnly) {
        std::filesystem::path wal = file;
        wal += "-wal";
        std::error_code ec;
        // A read-only connection to a WAL file would leave -wal and -shm files behind. With no log
        // beside the file (or one without a single page), every value is in the file itself:
        // read it as it lies.
        const auto walSize = std::filesystem::file_size(wal, ec);
        if (!ec && walSize >= 32)
            rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        else
            rc = sqlite3_open_v2((uriFor(file) + "?immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
    } else {
        const int flags = SQLITE_OPEN_READWRITE | (access == Access::Create ? SQLITE_OPEN_CREATE : 0);
        rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    }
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
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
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

bool backupTo(sqlite3* db, const std::filesystem::path& target, std::string& error, int* errnoValue) {
    const std::filesystem::path temp = storefiles::uniqueTempPath(target);
    auto removeTemp = [&temp] {
        std::error_code ec;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::filesystem::path p = temp;
            p += suffix;
            std::filesystem::remove(p, ec);
        }
    };
    int err = 0;
    bool copied = false;
    {
        Db dest;
        // The copy is written without SQLite's own syncs (a journal, the folder, the file, and all
        // of it again for the journal mode) and made durable by one sync of the whole file before
        // it takes the copy's name: cut short, it is a temporary file nobody reads.
        std::string ignored;
        if (openFile(temp, dest, error) == SQLITE_OK &&
            exec(dest.get(), "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY", ignored) == SQLITE_OK) {
            if (sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", db, "main")) {
                int rc = sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
                // The copy keeps a plain journal, so reading it never needs (or leaves) log files.
                std::string answer;
                if (rc == SQLITE_DONE) rc = queryText(dest.get(), "PRAGMA journal_mode=DELETE", answer, error);
                copied = rc == SQLITE_OK || rc == SQLITE_DONE;
                if (!copied) {
                    error = sqlite3_errstr(rc);
                    err = sqlite3_system_errno(dest.get());
                    if (primary(rc) == SQLITE_FULL && err == 0) err = ENOSPC;
                }
            } else {
                error = sqlite3_errmsg(dest.get());
                err = sqlite3_system_errno(dest.get());
            }
        } else {
            err = errno;
        }
    }
    if (copied) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            copied = false;
            err = errno;
            error = std::strerror(err);
        }
        if (fd >= 0) ::close(fd);
    }
    if (copied) {
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);
        if (!ec) return true;
        error = ec.message();
        err = ec.value();
    }
    removeTemp();
    if (errnoValue) *errnoValue = err;
    return false;
}

StmtUse::~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

}  // namespace engine::sqlite
