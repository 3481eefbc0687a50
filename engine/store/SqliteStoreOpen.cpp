// Opening the store: the repair of a damaged file from its last good copy, the refresh of that
// copy, and the fallbacks that keep the stored values in play when nothing can be written. The
// checks themselves are in StoreCheck.

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreCheck.h"
#include "engine/store/StoreFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using storecheck::Checked;
using storecheck::openChecked;
using storecheck::Verdict;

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

// Every row as it lies in the file (key, type, value's text and checksum), in key order: two stores
// with equal rows hold the same values.
using Rows = std::vector<std::string>;

Rows rowsOf(sqlite3* db) {
    Rows rows;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, typeof(value), quote(value), sum FROM prefs ORDER BY key", -1, &raw,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return {"?"};
    }
    sqlite::Stmt stmt(raw);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        std::string row;
        for (int col = 0; col < 4; ++col) {
            const unsigned char* t = sqlite3_column_text(stmt.get(), col);
            row.append(t ? reinterpret_cast<const char*>(t) : "").push_back('\0');
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

struct LastGood {
    fs::path path;
    bool exists = false;
    Checked check;  // Good: readable with check.keys values
    Rows rows;      // Good: what it holds
    bool good() const { return exists && check.verdict == Verdict::Good; }
};

LastGood inspectLastGood(const fs::path& file) {
    LastGood lg;
    lg.path = storefiles::lastGoodPath(file);
    std::error_code ec;
    lg.exists = fs::exists(lg.path, ec);
    if (lg.exists) {
        lg.check = openChecked(lg.path, false, 0);
        if (lg.check.verdict == Verdict::Good) lg.rows = rowsOf(lg.check.c.db.get());
        lg.check.c = {};  // only its verdict, count and rows are needed here
    }
    return lg;
}

struct Outcome {
    Checked checked;
    fs::path readFrom;  // the file the values come from
    StoreStatus status;
    std::string notice;  // for the player, about a repair
};

StoreStatus notSaving(StoreHealth health, const std::string& cause) {
    return {health,
            std::string(health == StoreHealth::ReadOnly ? "Progress will not be saved: " : "Progress cannot be saved: ")
                .append(cause)
                .append(".")};
}

// The last good copy read as it is, in memory for writes: the player keeps their progress
// for this session even though none of it can be saved.
Outcome standIn(const LastGood& lg, StoreHealth health, const std::string& cause) {
    Outcome out;
    out.status = notSaving(health, cause);
    if (!lg.good()) {
        out.checked = storecheck::failed(Verdict::Unusable, cause);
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
    std::string head =
        "The preferences file " + file.string() + (missing ? " is missing" : " is damaged (" + reason + ")");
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
            out.notice = "The saved progress was damaged; it was restored from the last good copy.";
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
            out.checked =
                storecheck::failed(Verdict::Unusable, lg.path.string() + " is damaged and could not be set aside");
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
    if (out.checked.verdict == Verdict::Good) {
        announce(head + outcome);
        out.notice = "The saved progress was damaged and no good copy was left; the game starts afresh.";
    } else {
        announce(head + ". A fresh store could not be made: " + out.checked.reason + ".");
    }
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
        out.checked = storecheck::failed(Verdict::Unusable, folder.string() + " is a file, not a folder");
        return out;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        Outcome out;
        out.checked = storecheck::failed(Verdict::Unusable, storefiles::causeOf(ec.value(), folder));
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
    // A copy that holds what the store holds already is left as it is: copying it again every
    // start would only cost the disk its syncs.
    if (lg.good() && lg.rows == rowsOf(out.checked.c.db.get())) return out;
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
        if (out.checked.verdict == Verdict::Damaged)
            out.checked.reason = file.string() + " is damaged (" + out.checked.reason + ")";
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
        if (out.status.saving())
            log::info("Store", "using preferences file " + file.string());
        else
            announce(out.status.message + " (" + out.readFrom.string() + " is read; the game's writes stay in memory)");
    }
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(out.readFrom, std::move(out.checked.c), out.status, std::move(out.notice)));
}

}  // namespace engine
