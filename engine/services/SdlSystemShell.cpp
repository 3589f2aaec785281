/*
 * Passes clipboard and address requests to SDL, turning its nonzero result codes into a logged
 * warning and false.
 */
#include "engine/services/SdlSystemShell.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlSystemShell::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log::Warning(std::string("Clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlSystemShell::ClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL hands over an allocated copy that the caller must free, so the text is copied into out
    // first.
    SDL_free(text);
    return out;
}

bool SdlSystemShell::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Warning("Cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
