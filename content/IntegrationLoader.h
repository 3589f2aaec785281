#pragma once
// integration.json: the editor values of the analytics, attribution and ads
// settings, and where the remote settings record is fetched from.
//
//   "apiData": every APIData field except the credentials, which only ever
//              come from the remote record (the int fields and "shareURL"
//              are optional, 0 / empty when absent);
//   "serverReqData": {"url": "" (no request), "TestMode": false}.
// A milestone name list shorter than the threshold list it is read with, or
// a url the network policy refuses, is bad content.
#include <string>

#include "game/integration/APIData.h"

namespace content {

struct IntegrationConfig {
    game::APIData apiData;
    std::string url;
    bool testMode = false;
};

IntegrationConfig LoadIntegration(const std::string& root);

}  // namespace content
