// integration.json: a broken settings file names the file, the entry, the
// field and the value, like every other asset; a good one loads as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetError.h"
#include "content/AssetLoader.h"
#include "support/AssetCopy.h"

namespace integration_asset_errors_test {

using testing_support::AssetCopy;
using testing_support::AssetEdit;

// Edits a copy of integration.json and loads the assets: the table of faults must each end in an
// AssetError with the right entry and field, while good addresses must come through unchanged. The
// name is defined ahead of the table because the table is built from it at start-up, and globals
// of one file are set up in the order they are written.
const std::string kFile = "integration.json";

struct Case {
    const char* what;
    std::vector<AssetEdit> edits;
    std::string entry, field;
    std::string words;  // text the message must hold
};

// Thresholds and names are lists of equal length, and the shorter one is blamed. A fifth level
// threshold leaves 4 names for 5 thresholds, so the error names the list of names; an extra
// ad-count name leaves AdCount short, so the error names that.
const std::vector<Case> kCases = {
    {"plain http to another machine",
     {AssetEdit::Set(kFile, "/serverReqData/url", "http://settings.example.com/s.json")},
     "serverReqData",
     "url",
     "plain http"},
    {"address with userinfo",
     {AssetEdit::Set(kFile, "/serverReqData/url", "https://me:pw@settings.example.com/s.json")},
     "serverReqData",
     "url",
     "userinfo"},
    {"a level milestone without its name",
     {AssetEdit::Set(kFile, "/apiData/SingularTriggerLevelReached/-", 40)},
     "apiData",
     "FirebaseTriggeredLevelReachedEventname",
     "fewer names than the thresholds in SingularTriggerLevelReached (4 names, 5 thresholds)"},
    {"a session milestone without its name",
     {AssetEdit::Set(kFile, "/apiData/kochavaTriggerSessionReached/-", 40)},
     "apiData",
     "FirebaseTriggeredSessionReachedEventname",
     "fewer names"},
    {"an ad-count name without its threshold",
     {AssetEdit::Set(kFile, "/apiData/AdCountEventName/-", "ad_closed_20")},
     "apiData",
     "AdCount",
     "fewer thresholds"},
    {"a credential in the editor values",
     {AssetEdit::Set(kFile, "/apiData/AdjustId", "abc")},
     "apiData",
     "AdjustId",
     ""},
    {"test mode as a number",
     {AssetEdit::Set(kFile, "/serverReqData/TestMode", 1)},
     "serverReqData",
     "TestMode",
     ""},
};

TEST(IntegrationAssetErrors, NameTheFileEntryFieldAndValue) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        AssetCopy copy;
        // The edits go in before the load, which reads the changed copy and not the shipped
        // folder.
        for (const auto& e : c.edits) copy.Apply(e);
        try {
            content::LoadGameAssets(copy.Root());
            // An accepted fault has to be reported here, as nothing below would run.
            ADD_FAILURE() << "loaded";
        } catch (const content::AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), kFile) << message;
            EXPECT_EQ(e.Entry(), c.entry) << message;
            EXPECT_EQ(e.Field(), c.field) << message;
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }
}

TEST(IntegrationAssetErrors, LoopbackAndHttpsAddressesLoad) {
    for (const char* url : {"", "https://settings.example.com/s.json", "http://127.0.0.1:8080/s.json"}) {
        AssetCopy copy;
        copy.Apply(AssetEdit::Set(kFile, "/serverReqData/url", url));
        // An edit to a second section shows that values of apiData arrive as written too.
        copy.Apply(AssetEdit::Set(kFile, "/apiData/SingularTime", 25));
        const auto assets = content::LoadGameAssets(copy.Root());
        EXPECT_EQ(assets->integration.url, url);
        EXPECT_EQ(assets->integration.apiData.SingularTime, 25);
        // This list is not edited, so its 3 entries come from the shipped file and the number must
        // follow it.
        EXPECT_EQ(assets->integration.apiData.AdCount.size(), 3u);
    }
}

}  // namespace integration_asset_errors_test
