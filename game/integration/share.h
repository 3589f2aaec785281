#pragma once
// The share and rate actions of the settings panel's buttons.
//
//  - OnAndroidTextSharingClick: at the end of the frame, the text shareURL
//    goes to the clipboard (our share chooser: the player pastes it where
//    they like). An empty text: a warning and nothing copied;
//  - OniOSTextSharingClick: nothing;
//  - RateUs: opens the store page, storeUrl + "?id=" + the package id,
//    URL-encoded; a store address that is not https: a warning, nothing
//    opened.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/integration/APIData.h"

namespace game {

class share : public engine::Component {
public:
    std::string subject;
    std::string body;
    std::shared_ptr<APIData> apiData;
    std::string storeUrl;
    std::string packageId;

    void OnAndroidTextSharingClick();
    void OniOSTextSharingClick() {}
    void RateUs();

    // The store page address, or empty when the settings give none.
    static std::string StoreAddress(const std::string& storeUrl, const std::string& packageId);

private:
    engine::Routine ShareAtEndOfFrame();
};

}  // namespace game
