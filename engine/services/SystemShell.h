#pragma once
// What the game asks of the system around it: the clipboard and opening an
// address in the browser. The window's implementation is SDL's
// (SdlSystemShell); headless runs and tests use MemoryShell, which never
// starts a browser.
#include <string>

namespace engine {

class SystemShell {
public:
    virtual ~SystemShell() = default;
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() const = 0;
    // Hands the address to the system's opener; false when it refused.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace engine
