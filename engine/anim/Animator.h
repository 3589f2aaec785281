#pragma once
// The animation state of one character: named boolean flags declared by the
// character's controller (DeclareBool, normally right after the component is
// added), read and written by game logic, and reacted to by a pose system.
//
// The game's characters use "IsRunning", "IsFight", "IsGrabbed" and
// "IsFinalDance".
//
// Contract:
//  - a flag must be declared before use; setting or reading an unknown flag
//    logs a warning naming the object and the flag and changes nothing
//    (GetBool answers false);
//  - SetBool to the value a flag already has is not a change;
//  - every change bumps ChangeCount() and raises onFlagChanged(name, value)
//    synchronously, whether or not the component is enabled;
//  - switching the component off (SetEnabled(false), or its object going
//    inactive) keeps every flag as it is; a pose system holds the current
//    pose while IsEnabled() is false and picks the flags up again when it is
//    switched back on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    // Declares a flag with its starting value. Declaring a flag again is a
    // warning and keeps its current value.
    void DeclareBool(std::string name, bool defaultValue = false);
    bool HasBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // A declared flag's place, kept for the animator's life (flags are only
    // ever added), so a reader can look a name up once; -1 when undeclared.
    int IndexOf(std::string_view name) const;
    std::size_t DeclaredCount() const { return flags_.size(); }
    // The value at a place IndexOf gave; false for -1.
    bool ValueAt(int index) const { return index >= 0 && flags_[static_cast<std::size_t>(index)].value; }
    // Puts every flag back to its declared value (each change is reported).
    void ResetToDefaults();

    // Changes made since the component was added.
    std::uint64_t ChangeCount() const { return changes_; }
    Event<const std::string&, bool> onFlagChanged;

private:
    struct Flag {
        std::string name;
        bool value;
        bool defaultValue;
    };
    Flag* Find(std::string_view name);
    const Flag* Find(std::string_view name) const;
    void Write(Flag& flag, bool value);
    void WarnUnknown(std::string_view action, std::string_view name) const;

    std::vector<Flag> flags_;
    std::uint64_t changes_ = 0;
};

}  // namespace engine
