/*
 * Keeps typed entries in a sorted map and counts transactions as a lasting store would. SetInt()
 * and SetString() go through Wrote(), which raises pending_; Settle() turns that flag into one
 * counted transaction once both depths are 0. A group is undone by restoring the copy of the map
 * taken when its outermost level began.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return defaultValue;
}

bool MemoryStore::SetInt(std::string_view key, std::int32_t value) {
    entries_.insert_or_assign(std::string(key), Value(value));
    Wrote();
    return true;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    entries_.insert_or_assign(std::string(key), Value(std::string(value)));
    Wrote();
    return true;
}

bool MemoryStore::HasKey(std::string_view key) {
    return entries_.find(key) != entries_.end();
}

std::vector<StoreEntry> MemoryStore::List() {
    std::vector<StoreEntry> out;
    for (const auto& [k, v] : entries_) out.push_back({k, v});
    return out;
}

bool MemoryStore::Clear() {
    entries_.clear();
    pending_ = true;
    Settle();
    return true;
}

void MemoryStore::Wrote() {
    ++writes_;
    pending_ = true;
    Settle();
}

// Counts the transaction that ends when neither a group nor a batch is open.
void MemoryStore::Settle() {
    // Two SetInt() calls outside any group count two transactions; the same two inside one group
    // leave pending_ set until the outermost commit and count one.
    if (groupDepth_ > 0 || batchDepth_ > 0 || !pending_) return;
    pending_ = false;
    ++transactions_;
}

void MemoryStore::BeginGroup() {
    if (groupDepth_++ == 0) beforeGroup_ = entries_;
}
void MemoryStore::CommitGroup() {
    if (groupDepth_ == 0) return;
    --groupDepth_;
    Settle();
}
// A rollback at any nesting level ends the whole group and restores the outermost snapshot; a
// later CommitGroup() from an outer scope finds depth 0 and does nothing.
void MemoryStore::RollbackGroup() {
    if (groupDepth_ == 0) return;
    groupDepth_ = 0;
    entries_ = beforeGroup_;
    // Outside a batch the group was the whole transaction: nothing is left of it.
    if (batchDepth_ == 0) pending_ = false;
}

void MemoryStore::BeginBatch() {
    ++batchDepth_;
}
bool MemoryStore::EndBatch() {
    if (batchDepth_ == 0) return true;
    --batchDepth_;
    Settle();
    return true;
}

}  // namespace engine
