/*
 * Carries out the two button actions through the shell of the engine's Services: one puts the
 * share text on the clipboard, the other opens a store page. Sharing runs as a routine that waits
 * for the end of the frame, while rating acts at once. Both stop with a warning when their
 * settings or the services layer are absent.
 */
#include "game/integration/share.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"

namespace game {

namespace {
std::string UrlEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps bytes above 127 positive, so c >> 4 stays within 0 to 15. A space (0x20)
    // becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace

std::string share::StoreAddress(const std::string& storeUrl, const std::string& packageId) {
    // rfind from position 0 can match only at the very start, so this is a prefix test, and a
    // case-sensitive one.
    if (storeUrl.rfind("https://", 0) != 0 || packageId.empty()) return {};
    // An address that already has a query gets "&id=" in place of "?id=".
    return storeUrl + (storeUrl.find('?') == std::string::npos ? "?" : "&") + "id=" + UrlEncoded(packageId);
}

void share::OnAndroidTextSharingClick() {
    StartRoutine(ShareAtEndOfFrame());
}

engine::Routine share::ShareAtEndOfFrame() {
    co_await engine::WaitEndOfFrame();
    // Read after the wait, so it is the value at the end of the frame, not at the click.
    const std::string text = apiData ? apiData->shareURL : std::string();
    if (text.empty()) {
        engine::log::Warning("Share: no text to share (shareURL is empty)");
        co_return;
    }
    engine::Services* layer = GetScene().GetSystem<engine::Services>();
    if (!layer) {
        engine::log::Warning("Share: no services layer in this run");
        co_return;
    }
    if (layer->Shell().SetClipboardText(text))
        engine::log::Info("Share Via: copied to the clipboard: " + text);
}

void share::RateUs() {
    const std::string address = StoreAddress(storeUrl, packageId);
    if (address.empty()) {
        engine::log::Warning("Rate: no https store address and package id in the settings");
        return;
    }
    engine::Services* layer = GetScene().GetSystem<engine::Services>();
    if (!layer) {
        engine::log::Warning("Rate: no services layer in this run");
        return;
    }
    engine::log::Info("Rate: opening " + address);
    layer->Shell().OpenUrl(address);
}

}  // namespace game
