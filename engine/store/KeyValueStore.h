#pragma once
// The persistent key-value store: named entries holding a 32-bit integer or a
// string. A read of an absent key, or of a key that holds the other type,
// returns the caller's default. Every write is durable when the call returns,
// except inside a group (StoreGroup), whose writes become durable together
// when the outermost group commits, or not at all, and inside a batch
// (StoreBatch), whose writes and groups become durable together when the
// batch ends. The game runs each frame as a batch: all the saves of one
// frame cost one transaction, and a crash leaves the store as it was after
// the previous frame or after this one, never in between.
//
// A write answers false when it did not reach the store's lasting storage (a
// read-only or unavailable store keeps it in memory for this run; a failed
// disk write keeps nothing). Play goes on either way; tools report it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct StoreEntry {
    std::string key;
    std::variant<std::int32_t, std::string> value;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) = 0;
    virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Every entry, ordered by key.
    virtual std::vector<StoreEntry> List() = 0;
    // Removes every entry (QA's "store reset"; the game itself never deletes).
    virtual bool Clear() = 0;

    // Groups nest; only the outermost commit writes. Inside a batch a group
    // stays atomic on its own: rolling it back undoes its writes only.
    virtual void BeginGroup() = 0;
    virtual void CommitGroup() = 0;
    virtual void RollbackGroup() = 0;

    // Batches nest; only the outermost end commits. False when the batch's
    // writes did not reach lasting storage (the reason is logged).
    virtual void BeginBatch() = 0;
    virtual bool EndBatch() = 0;

    // Transactions committed to lasting storage since the store was opened:
    // a write outside groups and batches, an outermost group outside a
    // batch, or a batch that wrote, each count one.
    virtual long long Transactions() const = 0;
};

// Makes the writes of a scope one atomic group. Commit() ends it; a scope left
// without Commit() (an exception) rolls the group back.
class StoreGroup {
public:
    explicit StoreGroup(KeyValueStore& store) : store_(&store) { store_->BeginGroup(); }
    ~StoreGroup() {
        if (store_) store_->RollbackGroup();
    }
    StoreGroup(const StoreGroup&) = delete;
    StoreGroup& operator=(const StoreGroup&) = delete;
    void Commit() {
        if (store_) store_->CommitGroup();
        store_ = nullptr;
    }

private:
    KeyValueStore* store_;
};

// Makes the writes of a scope (a game frame) one transaction. End() commits
// it; so does leaving the scope by an exception, since the groups inside it
// have already rolled themselves back and every other write was meant to
// last.
class StoreBatch {
public:
    explicit StoreBatch(KeyValueStore& store) : store_(&store) { store_->BeginBatch(); }
    ~StoreBatch() {
        if (store_) store_->EndBatch();
    }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    bool End() {
        KeyValueStore* store = store_;
        store_ = nullptr;
        return store ? store->EndBatch() : true;
    }

private:
    KeyValueStore* store_;
};

}  // namespace engine
