#pragma once
// The game's persistent key-value store: integers and floats under case-sensitive string keys.
// Every value keeps the type it was written with; reading it as the other type answers like an
// absent key, so a float never turns into a truncated int or the other way round.
// Used from the main thread only, like the rest of the game.
//
// Values that belong to one event (a won level's coins, stars, time and unlock; a purchase's
// price and the thing bought) are written inside transaction(): they are kept together or not
// at all, so a crash or a full disk never leaves half an event on disk.

#include "engine/store/StoreStatus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    using Value = std::variant<int, float>;
    using Values = std::vector<std::pair<std::string, Value>>;

    PreferenceStore() = default;
    virtual ~PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The stored int, or defaultValue when the key is absent or holds a float.
    int getInt(const std::string& key, int defaultValue = 0);
    // False when the value could not be kept; the failure is logged with its key. Inside a
    // transaction the value is held for the transaction's one commit (and read back at once).
    // A value equal to the one kept already (same type, same bits) writes nothing: it is kept.
    bool setInt(const std::string& key, int value);

    // The stored float (bit for bit as written), or defaultValue when absent or holding an int.
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    // False when the value could not be kept (NaN is refused: it cannot be told apart from
    // "no value" once stored). The failure is logged with its key.
    bool setFloat(const std::string& key, float value);

    // Adds delta to the stored int (defaultValue when absent) with addSaturated, so a counter
    // stops at the int limits instead of wrapping round. Answers what setInt answered.
    bool addInt(const std::string& key, std::int64_t delta, int defaultValue = 0);

    // True when any value is stored under the key, whatever its type.
    bool hasKey(const std::string& key);

    // Every stored key with its value as text, sorted by key: ints in decimal, floats in the
    // shortest form that reads back as the same float. For listing, not for reading values.
    std::vector<std::pair<std::string, std::string>> entries();

    // Runs fn and keeps every value it sets as one: all of them in one commit, or, when that
    // cannot be written, all of them in memory, tried again together (status() says so). Reads
    // inside fn see the values set so far. A transaction begun inside another joins it, and the
    // outermost one commits. Answers what the commit answered (true when nothing was set, or
    // nothing that differs from what is kept already: such a group writes nothing at all).
    bool transaction(const std::function<void()>& fn);
    bool inTransaction() const { return depth_ > 0; }

    // Grows whenever a value read from this store may have changed (every set, every commit),
    // and differs from any other store's, so a value read every frame (the sound volume) can be
    // kept beside the revision it was read at and read again only when that has moved.
    std::uint64_t revision() const { return revision_; }

    // The same for a group that spans more than one call (the game's first frame): open while
    // the object lives; commit() or the destructor closes it, and the outermost one commits.
    class Batch {
    public:
        explicit Batch(PreferenceStore& store) : store_(&store) { ++store.depth_; }
        // Only running out of memory can throw here, and then ending the run is all there is left.
        ~Batch() { commit(); }  // NOLINT(bugprone-exception-escape)
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Answers what the commit answered; true for a batch inside another, or closed already.
        bool commit();

    private:
        PreferenceStore* store_;
    };

    // Whether writes are being kept on disk; a store that lives in memory on purpose (tests)
    // counts as saving.
    virtual StoreStatus status() const { return {}; }

    // A message for the player, given once, about a repair made when the store opened (a damaged
    // file replaced by its last good copy); empty when there was none or it was taken already.
    virtual std::string takeNotice() { return {}; }

protected:
    // What a back end provides. Reads answer as getInt/getFloat/hasKey/entries do.
    virtual int readInt(const std::string& key, int defaultValue) = 0;
    virtual float readFloat(const std::string& key, float defaultValue) = 0;
    virtual bool readHasKey(const std::string& key) = 0;
    virtual std::vector<std::pair<std::string, std::string>> readEntries() = 0;
    // The value kept under the key with its type, or nothing when absent (or not one of ours).
    virtual std::optional<Value> readValue(const std::string& key) = 0;
    // Keeps every value or none of them (a lone set is a list of one; never NaN). False when
    // they could not be kept.
    virtual bool keep(const Values& values) = 0;

private:
    bool commitHeld();
    // True when value is what the back end keeps under key already, bit for bit.
    bool keptAlready(const std::string& key, const Value& value);

    // Drawn from one clock for every store, so a store made where another was freed starts at a
    // revision no reader has seen.
    static std::uint64_t nextRevision();
    void changed() { revision_ = nextRevision(); }

    int depth_ = 0;
    std::map<std::string, Value> held_;  // set inside the open transaction
    std::uint64_t revision_ = nextRevision();
};

// One key's value as last read from a store, read again only once that store's revision has
// moved or another store is asked: for a value a frame asks for every time (the sound volume,
// whether a hint is learnt), where each read of the SQLite store is a query. One key and one
// default per KeptValue.
class KeptValue {
public:
    int getInt(PreferenceStore& store, const std::string& key, int defaultValue = 0);
    float getFloat(PreferenceStore& store, const std::string& key, float defaultValue = 0.0f);

private:
    bool fresh(const PreferenceStore& store) const { return from_ == &store && at_ == store.revision(); }
    void keep(const PreferenceStore& store, PreferenceStore::Value value);

    const PreferenceStore* from_ = nullptr;
    std::uint64_t at_ = 0;
    PreferenceStore::Value value_;
};

// value + delta, stopping at the int limits: every counter the game adds to (coins, wins) goes
// through here, so no sum can overflow or wrap a balance round to the other sign.
int addSaturated(int value, std::int64_t delta);

// Text forms used by entries(), shared so every back end prints values the same way.
std::string formatStoredInt(int value);
std::string formatStoredFloat(float value);
std::string formatStoredValue(const PreferenceStore::Value& value);

}  // namespace engine
