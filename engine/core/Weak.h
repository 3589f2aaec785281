#pragma once
// Liveness for non-owning references.
//
// Every scene object and component owns a LifeToken. A Weak<T> keeps the raw
// pointer next to a weak_ptr of that token: once the target has been removed
// (end of frame after a destroy, or a scene load) the token is gone and Get()
// answers nullptr. Nothing in the game keeps a raw pointer to a scene object
// across frames; lists, board cells and targets hold Weak<T>.
#include <memory>

#include "engine/core/Assert.h"

namespace engine {

class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : token_(std::make_shared<char>(0)) {}
    LifeToken& operator=(const LifeToken&) { return *this; }
    const std::shared_ptr<char>& Token() const { return token_; }
    void Kill() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) { Reset(target); }
    template <class U>
    Weak(const Weak<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

    void Reset(T* target = nullptr) {
        ptr_ = target;
        alive_ = target ? std::weak_ptr<char>(target->Lifetime().Token()) : std::weak_ptr<char>();
    }
    // nullptr once the target has been removed.
    T* Get() const { return alive_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const {
        T* target = Get();
        MP_ASSERT(target != nullptr, "Weak dereferenced after its target was removed (or never set)");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    // True when this was set to something at some point (even if gone now).
    bool WasSet() const { return ptr_ != nullptr; }

private:
    template <class U>
    friend class Weak;
    T* ptr_ = nullptr;
    std::weak_ptr<char> alive_;
};

}  // namespace engine
