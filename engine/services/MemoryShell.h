#pragma once
// A clipboard in memory and an opener that only remembers (and logs) the
// addresses it was given: headless runs and tests.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/SystemShell.h"

namespace engine {

class MemoryShell : public SystemShell {
public:
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::string ClipboardText() const override { return clipboard; }
    bool OpenUrl(const std::string& url) override {
        log::Info("Open address (not opened here): " + url);
        opened.push_back(url);
        return true;
    }

    std::string clipboard;
    std::vector<std::string> opened;
};

}  // namespace engine
