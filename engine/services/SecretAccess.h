#pragma once
// The one reader of a SecretString's text. Only engine/services (where the
// services' clients are started) and tests include this header; the
// SecretAccessBoundary test keeps it so.
#include <string_view>

#include "engine/services/SecretString.h"

namespace engine {

class SecretAccess {
public:
    static std::string_view Reveal(const SecretString& secret) { return secret.text_; }
};

}  // namespace engine
