#pragma once
// Typed multicast events and single query slots.
//
// Contract:
//  - subscribers run in subscription order;
//  - a raise with no subscriber does nothing;
//  - a raise walks the list as it was when it began: joining or leaving during
//    the raise takes effect from the next raise;
//  - Subscribe returns a move-only Subscription that leaves when it is reset or
//    destroyed (components take it when enabled and drop it when disabled);
//  - an event that dies before its subscriptions leaves them harmless.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> owner, void (*remove)(void*, std::uint64_t), std::uint64_t id)
        : owner_(std::move(owner)), remove_(remove), id_(id) {}
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            owner_ = std::move(o.owner_);
            remove_ = o.remove_;
            id_ = o.id_;
            o.remove_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (remove_) {
            if (auto owner = owner_.lock()) remove_(owner.get(), id_);
        }
        remove_ = nullptr;
        owner_.reset();
    }
    bool Active() const { return remove_ != nullptr && !owner_.expired(); }

private:
    std::weak_ptr<void> owner_;
    void (*remove_)(void*, std::uint64_t) = nullptr;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{++state_->nextId, std::move(handler)});
        // Copy-on-write: a raise in progress keeps walking its own snapshot.
        auto next = std::make_shared<List>(*state_->list);
        next->push_back(slot);
        state_->list = std::move(next);
        return Subscription(state_, &Event::Remove, slot->id);
    }

    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = state_->list;
        if (snapshot->empty()) return;
        for (const auto& slot : *snapshot) slot->handler(args...);
    }

    std::size_t SubscriberCount() const { return state_->list->size(); }
    bool HasSubscribers() const { return !state_->list->empty(); }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
    };
    using List = std::vector<std::shared_ptr<Slot>>;
    struct State {
        std::shared_ptr<const List> list = std::make_shared<List>();
        std::uint64_t nextId = 0;
    };

    static void Remove(void* raw, std::uint64_t id) {
        auto* state = static_cast<State*>(raw);
        auto next = std::make_shared<List>();
        next->reserve(state->list->size());
        for (const auto& slot : *state->list)
            if (slot->id != id) next->push_back(slot);
        state->list = std::move(next);
    }

    std::shared_ptr<State> state_;
};

// A single slot that answers a query. Installing replaces the previous
// handler; the returned Subscription uninstalls it (only if it is still the
// installed one). Call() on an empty slot returns a default-constructed value.
template <class Signature>
class QuerySlot;

template <class R, class... Args>
class QuerySlot<R(Args...)> {
public:
    QuerySlot() : state_(std::make_shared<State>()) {}
    QuerySlot(const QuerySlot&) = delete;
    QuerySlot& operator=(const QuerySlot&) = delete;

    [[nodiscard]] Subscription Install(std::function<R(Args...)> fn) {
        state_->fn = std::move(fn);
        state_->id = ++state_->nextId;
        return Subscription(state_, &QuerySlot::Uninstall, state_->id);
    }
    bool Installed() const { return static_cast<bool>(state_->fn); }
    R Call(Args... args) const {
        if (!state_->fn) return R{};
        auto fn = state_->fn;  // survives the handler uninstalling itself
        return fn(args...);
    }

private:
    struct State {
        std::function<R(Args...)> fn;
        std::uint64_t id = 0;
        std::uint64_t nextId = 0;
    };
    static void Uninstall(void* raw, std::uint64_t id) {
        auto* state = static_cast<State*>(raw);
        if (state->id == id) state->fn = nullptr;
    }
    std::shared_ptr<State> state_;
};

}  // namespace engine
