#pragma once
#include <map>

#include "engine/store/KeyValueStore.h"

namespace engine {

// A store that lives in memory only: tests and tools that must not touch the
// player's data. Groups are honoured (a rolled-back group leaves no trace).
class MemoryStore final : public KeyValueStore {
public:
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    std::vector<StoreEntry> List() override;
    bool Clear() override;
    void BeginGroup() override;
    void CommitGroup() override;
    void RollbackGroup() override;
    void BeginBatch() override;
    bool EndBatch() override;
    long long Transactions() const override { return transactions_; }

    // Number of writes so far (tests use it to see that nothing was written).
    int WriteCount() const { return writes_; }

private:
    using Value = std::variant<std::int32_t, std::string>;
    std::map<std::string, Value, std::less<>> entries_;
    std::map<std::string, Value, std::less<>> beforeGroup_;
    int groupDepth_ = 0;
    int batchDepth_ = 0;
    bool pending_ = false;  // written inside a group or batch, not yet committed
    int writes_ = 0;
    long long transactions_ = 0;

    void Wrote();
    void Settle();
};

}  // namespace engine
