#pragma once
// Proving a store file before the game trusts it: the checks, and the creation or migration that
// makes it ready for writes. Internal to engine/store.

#include "engine/store/StoreRows.h"

#include <filesystem>
#include <string>

namespace engine::storecheck {

enum class Verdict { Good, Damaged, Unusable };

struct Checked {
    Verdict verdict = Verdict::Good;
    std::string reason;  // for Unusable: the cause a user can act on
    storerows::Connection c;
    bool fresh = false;  // made just now, holding nothing yet
    long keys = 0;
};

Checked failed(Verdict verdict, std::string reason);

// Opens file and proves it: whole pages, a log of its own, readable as a database, passing
// quick_check, marked as the game's store with no tables of another program, a usable table
// whose every row matches its checksum and no fewer values than its last good copy held
// (minKeys). With write, it is made ready for durable writes (created, or migrated when old);
// without, nothing on disk is changed.
Checked openChecked(const std::filesystem::path& file, bool write, long minKeys);

}  // namespace engine::storecheck
