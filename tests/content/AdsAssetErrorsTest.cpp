// ads.json: a broken file names the file, the entry, the field and the value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AssetError.h"
#include "content/AssetLoader.h"
#include "support/AssetCopy.h"

namespace ads_asset_errors_test {

using testing_support::AssetCopy;
using testing_support::AssetEdit;

// Makes one edit in a fresh copy of the assets, loads the copy and expects an AssetError that
// points at exactly that edit. Every case breaks the same file, so its name is kept once here and
// serves both the edits and the check of the reported file.
const std::string kFile = "ads.json";

TEST(AdsAssetErrors, NameTheFileEntryFieldAndValue) {
    struct Case {
        const char* what;
        AssetEdit edit;
        std::string entry, field, words;
    };
    // The last text is either the bad value itself, such as "often" or "-1", or a word of the
    // broken rule, such as "three-letter" for the currency "dollar".
    const Case cases[] = {
        {"an unknown fill", AssetEdit::Set(kFile, "/network/fill", "often"), "network", "fill", "often"},
        {"a negative latency", AssetEdit::Set(kFile, "/network/loadSeconds", -1), "network", "loadSeconds",
         "-1"},
        {"a currency name", AssetEdit::Set(kFile, "/network/currency", "dollar"), "network", "currency",
         "three-letter"},
        {"a plain http store", AssetEdit::Set(kFile, "/store/storeUrl", "http://store.example/app"), "store",
         "storeUrl", "https"},
        {"no package id", AssetEdit::Set(kFile, "/store/packageId", ""), "store", "packageId", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetCopy copy;
        copy.Apply(c.edit);
        try {
            content::LoadGameAssets(copy.Root());
            // Reached only if the load accepts the broken file; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const content::AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), kFile) << message;
            EXPECT_EQ(e.Entry(), c.entry) << message;
            EXPECT_EQ(e.Field(), c.field) << message;
            // The words may stand anywhere in the message, so its wording can change around them.
            EXPECT_NE(message.find(c.words), std::string::npos) << message;
        }
    }
}

}  // namespace ads_asset_errors_test
