/*
 * Loads integration.json into an IntegrationConfig: the APIData values, the settings address and
 * the test mode. Most APIData fields are read through tables that pair a JSON key with a pointer
 * to member, so a few loops fill them all. Once the lists are in, CheckParallel compares the
 * lengths of those that are used together by index. The address is put to UrlPolicy before the
 * config is returned.
 */
#include "content/IntegrationLoader.h"

#include <array>

#include "content/AssetFiles.h"
#include "content/JsonReader.h"
#include "engine/net/UrlPolicy.h"

namespace content {

namespace {
using game::APIData;

// Pairs a JSON key with the APIData member it fills. A further list of thresholds needs only a row
// in kIntLists to be read.
struct IntListField {
    const char* name;
    std::vector<int> APIData::*field;
};
// The key has a second use here: CheckParallel finds a list's member by comparing this name.
struct NameListField {
    const char* name;
    std::vector<std::string> APIData::*field;
};
// For single numbers, which may be missing from the file, unlike the lists.
struct IntField {
    const char* name;
    int APIData::*field;
};

// The keys are matched as text, so their uneven capitals and word order must stay as they are in
// the file.
constexpr std::array kIntLists{
    IntListField{"kochavaTriggerLevelReached", &APIData::kochavaTriggerLevelReached},
    IntListField{"SingularTriggerLevelReached", &APIData::SingularTriggerLevelReached},
    IntListField{"FirebaseTriggeredLevelReached", &APIData::FirebaseTriggeredLevelReached},
    IntListField{"AdjustTriggeredLevelReached", &APIData::AdjustTriggeredLevelReached},
    IntListField{"TenjinTriggeredLevelReached", &APIData::TenjinTriggeredLevelReached},
    IntListField{"SingularTriggerSessionReached", &APIData::SingularTriggerSessionReached},
    IntListField{"kochavaTriggerSessionReached", &APIData::kochavaTriggerSessionReached},
    IntListField{"FirebaseTriggeredSessionReached", &APIData::FirebaseTriggeredSessionReached},
    IntListField{"AdjustTriggeredSessionReached", &APIData::AdjustTriggeredSessionReached},
    IntListField{"TenjinSessionLevelReached", &APIData::TenjinSessionLevelReached},
    IntListField{"AdCount", &APIData::AdCount},
};
// Each name used in CheckParallel's groups needs a row here with exactly the same spelling.
constexpr std::array kNameLists{
    NameListField{"kochavaTriggerLevelReachedEventname", &APIData::kochavaTriggerLevelReachedEventname},
    NameListField{"SingularTriggerLevelReachedEventname", &APIData::SingularTriggerLevelReachedEventname},
    NameListField{"FirebaseTriggeredLevelReachedEventname", &APIData::FirebaseTriggeredLevelReachedEventname},
    NameListField{"AdjustTriggeredLevelReachedEventname", &APIData::AdjustTriggeredLevelReachedEventname},
    NameListField{"TenjinTriggeredLevelReachedEventname", &APIData::TenjinTriggeredLevelReachedEventname},
    NameListField{"SingularTriggerSessionReachedEventname", &APIData::SingularTriggerSessionReachedEventname},
    NameListField{"kochavaTriggerSessionReachedEventname", &APIData::kochavaTriggerSessionReachedEventname},
    NameListField{"FirebaseTriggeredSessionReachedEventname",
                  &APIData::FirebaseTriggeredSessionReachedEventname},
    NameListField{"AdjustTriggeredSessionReachedEventname", &APIData::AdjustTriggeredSessionReachedEventname},
    NameListField{"TenjinTriggeredSessionReachedEventname", &APIData::TenjinTriggeredSessionReachedEventname},
    NameListField{"AdCountEventName", &APIData::AdCountEventName},
};
// A key that is left out is stored as 0, so 0 in the file and no entry at all look the same
// afterwards.
constexpr std::array kInts{
    IntField{"SingularTime", &APIData::SingularTime},
    IntField{"SingularAdCount", &APIData::SingularAdCount},
    IntField{"TenjinTime", &APIData::TenjinTime},
    IntField{"TenjinAdCount", &APIData::TenjinAdCount},
    IntField{"KochavaTime", &APIData::KochavaTime},
    IntField{"KochavaAdCount", &APIData::KochavaAdCount},
    IntField{"AdjustTime", &APIData::AdjustTime},
    IntField{"AdjustAdCount", &APIData::AdjustAdCount},
    IntField{"Sandbox", &APIData::Sandbox},
    IntField{"TestingTime", &APIData::TestingTime},
    IntField{"TestingAdCount", &APIData::TestingAdCount},
};

// Which name lists are read by index of which list (the first of each
// group): a shorter name list would be read past its end.
struct Parallel {
    // The list whose length sets the least number of names; byName is its key, kept for the
    // failure text.
    std::vector<int> APIData::*by;
    const char* byName;
    std::vector<const char*> names;
};

// Requires each name list in a group to be at least as long as the group's threshold list.
// Firebase, Adjust and Tenjin names are thus measured against the Singular or kochava thresholds,
// not against their own. Longer name lists pass. For the ad counts the test runs the other way:
// there must be at least as many thresholds as names.
void CheckParallel(const APIData& a, JsonReader& r) {
    const std::array groups{
        Parallel{&APIData::SingularTriggerLevelReached,
                 "SingularTriggerLevelReached",
                 {"FirebaseTriggeredLevelReachedEventname", "SingularTriggerLevelReachedEventname",
                  "AdjustTriggeredLevelReachedEventname", "TenjinTriggeredLevelReachedEventname",
                  "kochavaTriggerLevelReachedEventname"}},
        Parallel{&APIData::kochavaTriggerSessionReached,
                 "kochavaTriggerSessionReached",
                 {"FirebaseTriggeredSessionReachedEventname", "SingularTriggerSessionReachedEventname",
                  "AdjustTriggeredSessionReachedEventname", "TenjinTriggeredSessionReachedEventname",
                  "kochavaTriggerSessionReachedEventname"}},
    };
    // Each name is looked up in kNameLists to reach its member, and a name without a row there is
    // passed over silently. With 3 thresholds and 2 names, 2 < 3 fails; with 3 or 4 names the list
    // passes.
    for (const Parallel& g : groups)
        for (const char* name : g.names)
            for (const NameListField& f : kNameLists)
                if (std::string(f.name) == name && (a.*f.field).size() < (a.*g.by).size())
                    r.Fail(name, Json((a.*f.field).size()),
                           std::string("fewer names than the thresholds in ") + g.byName + " (" +
                               std::to_string((a.*f.field).size()) + " names, " +
                               std::to_string((a.*g.by).size()) + " thresholds)");
    // The ad-count names are walked and their thresholds read by index.
    if (a.AdCount.size() < a.AdCountEventName.size())
        r.Fail("AdCount", Json(a.AdCount.size()), "fewer thresholds than the names in AdCountEventName");
}

// The isAdEnabled flag, the lists and the ad IDs are read as required entries; the single numbers
// and shareURL are optional.
APIData ReadApiData(JsonReader r) {
    APIData a;
    a.isAdEnabled = r.Bool("isAdEnabled");
    for (const IntField& f : kInts) a.*f.field = r.OptInt(f.name).value_or(0);
    // The bounds admit every 32-bit int but the lowest, so negative values get through this read.
    for (const IntListField& f : kIntLists) a.*f.field = r.IntArray(f.name, -2147483647, 2147483647);
    for (const NameListField& f : kNameLists) a.*f.field = r.StringArray(f.name);
    a.interstitialAndroidAdID = r.String("interstitialAndroidAdID");
    a.rewardedAndroidAdID = r.String("rewardedAndroidAdID");
    a.appOpenAndroidAdID = r.String("appOpenAndroidAdID");
    a.shareURL = r.OptString("shareURL").value_or("");
    // Has to come after both list loops: on lists not yet filled, every length would be 0 and the
    // comparisons would pass.
    CheckParallel(a, r);
    r.Done();
    return a;
}
}  // namespace

IntegrationConfig LoadIntegration(const std::string& root) {
    const std::string file = "integration.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "integration");
    IntegrationConfig c;
    c.apiData = ReadApiData(JsonReader(top.Object("apiData"), file, "apiData"));
    JsonReader req(top.Object("serverReqData"), file, "serverReqData");
    c.url = req.String("url");
    c.testMode = req.Bool("TestMode");
    // An empty address is accepted and skips the policy check. Any other is checked at load, so a
    // refusal is reported against the "url" entry with the policy's reason.
    if (!c.url.empty()) {
        const engine::UrlVerdict v = engine::UrlPolicy::Check(c.url);
        if (!v.allowed) req.Fail("url", Json(c.url), "refused: " + v.reason);
    }
    req.Done();
    top.Done();
    return c;
}

}  // namespace content
