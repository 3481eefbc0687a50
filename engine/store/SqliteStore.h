#pragma once
// The PreferenceStore kept in one SQLite file. Every write, and every transaction's values
// together, is committed in one SQLite transaction (WAL, synchronous=FULL) before the call
// returns, so a value set just before the process dies is there on the next start, and an
// event's values are all there or none. A damaged file found at open is set aside and the last good copy put back. When the
// file cannot be written (a full disk, a read-only folder) the game still plays with the stored
// values: writes are kept in memory, tried again (all of them in one commit, so an event still
// lands whole) with the next write and at close, and status() says why progress is not being
// saved.

#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreRows.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>

namespace engine {

enum class StoreAccess {
    Play,     // the game's own use: may create, repair, migrate and refresh the last good copy
    Inspect,  // listing only: reads an existing file and changes nothing on disk
};

class SqliteStore : public PreferenceStore {
public:
    // Play: opens or creates the store, creating its folder when missing. Damage (a file that is
    // not a database, fails SQLite's or the rows' checks, belongs to another program, is cut
    // short, or is missing or empty while the last good copy holds values) moves the file to
    // <file>.damaged-<time> and restores <file>.last-good (or starts a fresh store), with a
    // message on the log and on stderr. A file that cannot be written is read as it is (or the
    // last good copy in its place). Returns nullptr only when no values at all can be read;
    // why then receives the cause.
    // Inspect: reads the existing file as it is; nullptr, with why, when there is none or it
    // cannot be read or is damaged.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, StoreAccess access = StoreAccess::Play,
                                             std::string* why = nullptr);

    // Writes still held in memory are tried once more. Only running out of memory can throw
    // there, and then ending the run is all there is left.
    ~SqliteStore() override;  // NOLINT(bugprone-exception-escape)

    StoreStatus status() const override { return status_; }
    std::string takeNotice() override { return std::exchange(notice_, {}); }

    // The file the values are read from: the store, or its last good copy standing in for it.
    const std::filesystem::path& file() const { return file_; }

protected:
    int readInt(const std::string& key, int defaultValue) override;
    float readFloat(const std::string& key, float defaultValue) override;
    bool readHasKey(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> readEntries() override;
    std::optional<Value> readValue(const std::string& key) override;
    // True once the values are kept: on disk, or while writing fails, in memory (readable at
    // once) until a later write or the close gets them to disk; status() tells the two apart.
    // Callers that take coins for a purchase rely on this: a kept value is a done deal.
    bool keep(const Values& values) override;

private:
    SqliteStore(std::filesystem::path file, storerows::Connection connection, StoreStatus status, std::string notice);

    // Writes one row inside the open SQLite transaction; false (with the cause) when it failed.
    bool writeRow(const std::string& key, const Value& value, std::string& cause);
    // Commits every value held in pending_ in one SQLite transaction; on success pending_ is
    // empty, otherwise it is left whole and nothing of it is on disk. False with the cause.
    bool commitPending(std::string& cause);
    // Copies the log into the file before the connection closes, with one sync.
    void closeLog();
    // Steps the kept select for key: true with the row current when an intact row is there.
    bool findRow(const std::string& key, sqlite3_stmt* stmt);

    std::filesystem::path file_;
    storerows::Connection c_;
    StoreStatus status_;
    std::map<std::string, Value> pending_;  // written by the game, not yet on disk
    std::string notice_;
};

}  // namespace engine
