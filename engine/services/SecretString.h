#pragma once
// A credential (a service key or id). It has no log form, no stream output,
// no JSON form and no accessor for its text: the only way to read it is
// SecretAccess, which belongs to the service layer (engine/services) that
// hands credentials to the services' own clients. Everything else can store,
// copy, move and clear one, and ask whether it is set.
#include <ostream>
#include <string>
#include <utility>

namespace engine {

class SecretAccess;

class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string text) : text_(std::move(text)) {}
    ~SecretString() { Wipe(); }
    SecretString(const SecretString&) = default;
    SecretString& operator=(const SecretString& o) {
        if (this != &o) {
            Wipe();
            text_ = o.text_;
        }
        return *this;
    }
    SecretString(SecretString&& o) noexcept : text_(std::move(o.text_)) { o.text_.clear(); }
    SecretString& operator=(SecretString&& o) noexcept {
        if (this != &o) {
            Wipe();
            text_ = std::move(o.text_);
            o.text_.clear();
        }
        return *this;
    }

    bool empty() const { return text_.empty(); }
    void clear() { Wipe(); }

    // No way to print one by accident.
    friend std::ostream& operator<<(std::ostream&, const SecretString&) = delete;

private:
    friend class SecretAccess;
    void Wipe() {
        for (char& c : text_) const_cast<volatile char&>(c) = 0;
        text_.clear();
    }
    std::string text_;
};

}  // namespace engine
