// The preference store against hand-written SQLite doing the same work with the same durability
// (WAL, synchronous=FULL, the store's own table and statements, prepared once) and the same row
// checksum (made for each write, checked for each read), so the cost of the store's own layer
// shows next to the cost of the database itself.

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreRows.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Owns a fresh temporary directory for one benchmark and deletes it, with everything inside, when
// it goes out of scope. The benchmarks declare it before the database, so the database is
// destroyed first and its files are closed before they are removed. Copying is deleted because two
// owners would both remove the same directory.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer. path_ is set
        // only on success, and an empty path_ is what ok() reports as failure.
        std::string pattern = (fs::temp_directory_path() / "tanker-bench-store-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal through ec, where the other overload
        // would throw out of a destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path file(const char* name) const { return path_ / name; }
    bool ok() const { return !path_.empty(); }

private:
    fs::path path_;
};

// Writes 100 keys, EASYLevel0Unlocked to EASYLevel99Unlocked, so the timed read has to find its
// key among 101.
void fillOthers(engine::PreferenceStore& store) {
    for (int i = 0; i < 100; ++i) store.setInt("EASYLevel" + std::to_string(i) + "Unlocked", 1);
}

void BM_StoreSetInt(benchmark::State& state) {
    engine::log::silence();
    BenchFolder folder;
    // A folder that could not be made and a store that could not be opened both end as null, so
    // one check covers them.
    auto store = folder.ok() ? engine::SqliteStore::open(folder.file("prefs.db")) : nullptr;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::string key = "COINS";
    int value = 0;
    // The key stays the same while the value grows by one, so no iteration repeats the value
    // written before it.
    for (auto _ : state) benchmark::DoNotOptimize(store->setInt(key, ++value));
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreGetInt(benchmark::State& state) {
    engine::log::silence();
    BenchFolder folder;
    auto store = folder.ok() ? engine::SqliteStore::open(folder.file("prefs.db")) : nullptr;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    fillOthers(*store);
    store->setInt("COINS", 500);
    const std::string key = "COINS";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, 0));
}
BENCHMARK(BM_StoreGetInt);

// The same table, settings, statements and checksums, with no store around them.
struct RawDb {
    // All three start null so the destructor also works after a failed open: SQLite's finalize and
    // close do nothing on null.
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;

    explicit RawDb(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The table has to exist before the statements are prepared, since SQLite resolves table
        // names while preparing.
        sqlite3_exec(db, engine::storerows::kCreateTable, nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, engine::storerows::kUpsert, -1, &upsert, nullptr);
        sqlite3_prepare_v2(db, engine::storerows::kSelect, -1, &select, nullptr);
    }
    ~RawDb() {
        // Statements go before the connection: sqlite3_close refuses with SQLITE_BUSY while any is
        // left unfinalized.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    bool ok() const { return upsert && select; }

    bool setInt(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so key must outlive the
        // step below. Each call binds again before stepping, so an old pointer is not read.
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        sqlite3_bind_int64(upsert, 3, engine::storerows::checksum(key, static_cast<std::int64_t>(value)));
        // No transaction is opened around this, so each call commits on its own and pays the full
        // cost of a durable write.
        bool done = sqlite3_step(upsert) == SQLITE_DONE;
        // Without the reset, the next call's binds would fail with SQLITE_MISUSE.
        sqlite3_reset(upsert);
        return done;
    }
    // Returns fallback when the key has no row, when the value is not stored as an integer, or
    // when the checksum disagrees.
    int getInt(const std::string& key, int fallback) {
        sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        int out = fallback;
        if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_type(select, 0) == SQLITE_INTEGER) {
            // Read at full 64-bit width so the checksum covers the stored value, which is narrowed
            // to int only after it matches.
            const sqlite3_int64 v = sqlite3_column_int64(select, 0);
            // A row whose sum does not match is read as absent, as the store reads it.
            if (sqlite3_column_int64(select, 1) == engine::storerows::checksum(key, static_cast<std::int64_t>(v)))
                out = static_cast<int>(v);
        }
        // Also ends the read that a returned row leaves open.
        sqlite3_reset(select);
        return out;
    }
};

void BM_RawSqliteSetInt(benchmark::State& state) {
    BenchFolder folder;
    RawDb raw(folder.file("raw.db"));
    if (!folder.ok() || !raw.ok()) {
        state.SkipWithError("cannot open the raw database");
        return;
    }
    const std::string key = "COINS";
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(raw.setInt(key, ++value));
}
BENCHMARK(BM_RawSqliteSetInt);

void BM_RawSqliteGetInt(benchmark::State& state) {
    BenchFolder folder;
    RawDb raw(folder.file("raw.db"));
    if (!folder.ok() || !raw.ok()) {
        state.SkipWithError("cannot open the raw database");
        return;
    }
    // The same 101 rows as BM_StoreGetInt reads from, so both lookups search equal tables.
    for (int i = 0; i < 100; ++i) raw.setInt("EASYLevel" + std::to_string(i) + "Unlocked", 1);
    raw.setInt("COINS", 500);
    const std::string key = "COINS";
    for (auto _ : state) benchmark::DoNotOptimize(raw.getInt(key, 0));
}
BENCHMARK(BM_RawSqliteGetInt);

}  // namespace
