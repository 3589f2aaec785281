#pragma once
// Fixed-address storage for the tween engine's tweens and sequences.
//
// Each slot is its own heap object, so a reference to a slot stays valid
// while callbacks run and create more entries. Reserve() allocates slots up
// front; Take() hands out a free slot and only allocates when none is left.
// Release() either keeps the slot object for the next Take() (recycling) or
// frees it, so that without recycling every new entry is a fresh allocation.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class SlotPool {
public:
    void Reserve(std::size_t count) {
        table_.reserve(count);
        free_.reserve(count);
        while (table_.size() < count) {
            table_.push_back(std::make_unique<T>());
            ++allocations_;
            free_.push_back(static_cast<std::uint32_t>(table_.size() - 1));
        }
        // Hand out the lowest index first.
        std::sort(free_.begin(), free_.end(), std::greater<>());
        reserved_ = std::max(reserved_, count);
    }

    std::uint32_t Take() {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(table_.size());
            table_.emplace_back();
            if (table_.size() > reserved_) ++growths_;
        }
        if (!table_[index]) {
            table_[index] = std::make_unique<T>();
            ++allocations_;
        }
        ++inUse_;
        return index;
    }

    void Release(std::uint32_t index, bool recycle) {
        if (recycle)
            *table_[index] = T{};
        else
            table_[index].reset();
        free_.push_back(index);
        --inUse_;
    }

    // nullptr for an index that has no slot object (freed without recycling).
    T* At(std::uint32_t index) const { return index < table_.size() ? table_[index].get() : nullptr; }
    std::size_t Size() const { return table_.size(); }
    std::size_t InUse() const { return inUse_; }
    // Slot objects allocated so far, the reserved ones included.
    std::size_t Allocations() const { return allocations_; }
    // Entries taken while every reserved slot was in use.
    std::size_t Growths() const { return growths_; }

private:
    std::vector<std::unique_ptr<T>> table_;
    std::vector<std::uint32_t> free_;
    std::size_t reserved_ = 0;
    std::size_t inUse_ = 0;
    std::size_t allocations_ = 0;
    std::size_t growths_ = 0;
};

}  // namespace engine
