#pragma once
// The PreferenceStore kept in one SQLite file. Every write is committed (WAL, synchronous=FULL)
// before the call returns, so a value set just before the process dies is there on the next
// start. A damaged file found at open is set aside and the last good copy put back.

#include "engine/store/PreferenceStore.h"
#include "engine/store/SqliteHandles.h"

#include <filesystem>
#include <memory>

namespace engine {

class SqliteStore : public PreferenceStore {
public:
    // Opens or creates the store, creating its folder when missing. A damaged file is moved to
    // <file>.damaged-<time> and <file>.last-good restored (or a fresh store made), with a message
    // on the log and on stderr. Returns nullptr, having logged why, when the folder or file
    // cannot be used at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);

    ~SqliteStore() override;

    int getInt(const std::string& key, int defaultValue = 0) override;
    bool setInt(const std::string& key, int value) override;
    float getFloat(const std::string& key, float defaultValue = 0.0f) override;
    bool setFloat(const std::string& key, float value) override;
    bool hasKey(const std::string& key) override;
    std::vector<std::pair<std::string, std::string>> entries() override;

    const std::filesystem::path& file() const { return file_; }

private:
    SqliteStore(std::filesystem::path file, sqlite::Db db, sqlite::Stmt select, sqlite::Stmt upsert,
                sqlite::Stmt list);

    // Runs the kept upsert whose key and value are bound; false (logged) when it did not commit.
    bool commit(const std::string& key, sqlite::StmtUse& use);
    void logReadFailure(const std::string& key);

    std::filesystem::path file_;
    sqlite::Db db_;  // declared first so it outlives the statements
    sqlite::Stmt select_;
    sqlite::Stmt upsert_;
    sqlite::Stmt list_;
};

}  // namespace engine
