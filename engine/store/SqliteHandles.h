#pragma once
// Owning handles for SQLite connections and prepared statements, and the few calls the store
// makes through them. Kept apart from the store so the open-and-repair steps and the benchmark
// share one careful implementation.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct CloseDb {
    void operator()(sqlite3* db) const;
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const;
};

using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

enum class Access {
    Create,    // read and write, creating the file when missing
    Write,     // read and write an existing file
    ReadOnly,  // read an existing file; nothing on disk is created or changed
};

// Opens a database file. On failure db is empty and the result is the SQLite error code; error
// receives the reason.
int openFile(const std::filesystem::path& file, Db& db, std::string& error, Access access = Access::Create);

// The errno value behind the connection's last failed call (0 when it was not a system call).
int systemErrno(sqlite3* db);

// Prepares one statement meant to be kept and reused. Returns the SQLite result code.
int prepare(sqlite3* db, std::string_view sql, Stmt& out, std::string& error);

// Runs SQL that returns no rows needed by the caller. Returns the SQLite result code.
int exec(sqlite3* db, const char* sql, std::string& error);

// Runs a statement whose first row's first column is text (PRAGMA answers); that text goes to
// answer, empty when no row came back.
int queryText(sqlite3* db, const char* sql, std::string& answer, std::string& error);

// Copies the whole database into target through the backup API: a consistent snapshot even while
// the source is in WAL mode. Written to a name unique to this process and call, then renamed, so
// target is never left half-written, even by several processes copying at once. On failure the
// temporary file is removed, target is untouched, error says why and errnoValue (when not null)
// receives the system's errno (0 when none).
bool backupTo(sqlite3* db, const std::filesystem::path& target, std::string& error, int* errnoValue = nullptr);

// Resets a kept statement and drops its bindings when the scope ends, so the next use starts
// clean and no read transaction stays open between calls.
class StmtUse {
public:
    explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtUse();
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

// The primary result code, without the extended bits.
int primary(int rc);

}  // namespace engine::sqlite
