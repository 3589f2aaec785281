/*
 * Keeps named booleans in a vector searched linearly by name. SetBool and ResetToDefaults both go
 * through Write, which alters the value, counts the change and raises the event. Reading or
 * setting an unknown name ends in a logged warning, while HasBool and IndexOf answer quietly.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

Animator::Flag* Animator::Find(std::string_view name) {
    auto it = std::find_if(flags_.begin(), flags_.end(), [&](const Flag& f) { return f.name == name; });
    // Points into the vector's storage, so a later DeclareBool can leave it dangling.
    return it == flags_.end() ? nullptr : &*it;
}

const Animator::Flag* Animator::Find(std::string_view name) const {
    return const_cast<Animator*>(this)->Find(name);
}

void Animator::WarnUnknown(std::string_view action, std::string_view name) const {
    log::Warning("Animator on '" + GetObject().Name() + "' cannot " + std::string(action) +
                 " unknown flag '" + std::string(name) + "'");
}

void Animator::DeclareBool(std::string name, bool defaultValue) {
    if (Find(name)) {
        log::Warning("Animator flag '" + name + "' is declared twice; keeping the first declaration");
        return;
    }
    flags_.push_back(Flag{std::move(name), defaultValue, defaultValue});
}

int Animator::IndexOf(std::string_view name) const {
    const Flag* flag = Find(name);
    return flag ? static_cast<int>(flag - flags_.data()) : -1;
}

bool Animator::HasBool(std::string_view name) const {
    return Find(name) != nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    Flag* flag = Find(name);
    if (!flag) {
        WarnUnknown("set", name);
        return;
    }
    Write(*flag, value);
}

bool Animator::GetBool(std::string_view name) const {
    const Flag* flag = Find(name);
    if (!flag) {
        WarnUnknown("read", name);
        return false;
    }
    return flag->value;
}

void Animator::ResetToDefaults() {
    // Goes by index and rereads the size: a listener raised from Write may declare flags, and the
    // reallocation would invalidate iterators.
    for (std::size_t i = 0; i < flags_.size(); ++i) Write(flags_[i], flags_[i].defaultValue);
}

void Animator::Write(Flag& flag, bool value) {
    if (flag.value == value) return;
    // Stored before the event, so a listener reading the flag sees the new value, and one setting
    // it again stops at the check above.
    flag.value = value;
    ++changes_;
    // A copy: a listener may declare more flags and move the storage.
    const std::string name = flag.name;
    onFlagChanged.Raise(name, value);
}

}  // namespace engine
