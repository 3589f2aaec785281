#pragma once
// Per-world state for what the game keeps at class level (a class's shared
// event, "the" instance of a component). Every scene (one world) owns one
// WorldState; two worlds in one process never share a slot, so several game
// worlds can run side by side (tests, simulators).
//
// Contract:
//  - Get<T>() makes the slot T on first use (value-initialised) and returns
//    the same object for the life of the scene;
//  - slots are kept across scene loads: they belong to the world, not to the
//    objects of one load (some owners survive a load);
//  - a slot that refers to a scene object holds it through Weak<T>, so the
//    entry reads as absent once its object is destroyed;
//  - slots are destroyed with the scene, after its objects.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class WorldState {
public:
    WorldState() = default;
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    template <class T>
    T& Get() {
        auto it = slots_.find(std::type_index(typeid(T)));
        if (it == slots_.end())
            it = slots_.emplace(std::type_index(typeid(T)), std::make_unique<Slot<T>>()).first;
        return static_cast<Slot<T>&>(*it->second).value;
    }

    void Clear() { slots_.clear(); }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
    };
    std::unordered_map<std::type_index, std::unique_ptr<SlotBase>> slots_;
};

}  // namespace engine
