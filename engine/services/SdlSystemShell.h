#pragma once
// The clipboard and the address opener of the window's system, through
// SDL. Needs SDL's video to be up (a window).
#include "engine/services/SystemShell.h"

namespace engine {

class SdlSystemShell : public SystemShell {
public:
    bool SetClipboardText(const std::string& text) override;
    std::string ClipboardText() const override;
    bool OpenUrl(const std::string& url) override;
};

}  // namespace engine
