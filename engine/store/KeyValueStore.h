#pragma once
// The persistent key-value store: named entries holding a 32-bit integer or a
// string. A read of an absent key, or of a key that holds the other type,
// returns the caller's default. Every write is durable when the call returns,
// except inside a group (StoreGroup), whose writes become durable together
// when the outermost group commits, or not at all.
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

    // Groups nest; only the outermost commit writes.
    virtual void BeginGroup() = 0;
    virtual void CommitGroup() = 0;
    virtual void RollbackGroup() = 0;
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

}  // namespace engine
