/*
 * Turns ads.json into one game::AdsSettings value. LoadAds opens the document, gives each of its
 * four sections a JsonReader of its own so that an error names the section, and copies the fields
 * across; ReadNetwork does this for the network section. Each reader is closed with Done() after
 * its last field has been read, the top one last of all.
 */
#include "content/AdsLoader.h"

#include "content/AssetFiles.h"
#include "content/JsonReader.h"

namespace content {

namespace {
engine::AdNetworkConfig ReadNetwork(JsonReader r) {
    engine::AdNetworkConfig n;
    // The result is cast straight to engine::AdFill, so the names must stay in the order of its
    // enumerators.
    n.fill = static_cast<engine::AdFill>(r.Enum("fill", {"fill", "nofill", "error", "showfail"}));
    n.loadSeconds = r.Float("loadSeconds", 0.f, 60.f);
    n.paidMicros = r.Int("paidMicros", 0);
    n.currency = r.String("currency");
    if (n.currency.size() != 3) r.Fail("currency", Json(n.currency), "not a three-letter currency code");
    n.responseInfo = r.Bool("responseInfo");
    n.adSourceName = r.String("adSourceName");
    n.errorMessage = r.String("errorMessage");
    n.showErrorMessage = r.String("showErrorMessage");
    n.rewardAmount = r.Int("rewardAmount", 0);
    r.Done();
    return n;
}
}  // namespace

game::AdsSettings LoadAds(const std::string& root) {
    const std::string file = "ads.json";
    const Json doc = LoadObjectFile(root, file);
    JsonReader top(doc, file, "ads");
    game::AdsSettings s;
    s.network = ReadNetwork(JsonReader(top.Object("network"), file, "network"));
    {
        JsonReader c(top.Object("client"), file, "client");
        s.testDeviceIds = c.StringArray("testDeviceIds");
        s.requestKeyword = c.String("requestKeyword");
        c.Done();
    }
    {
        JsonReader st(top.Object("store"), file, "store");
        s.storeUrl = st.String("storeUrl");
        s.packageId = st.String("packageId");
        if (s.storeUrl.rfind("https://", 0) != 0)
            st.Fail("storeUrl", Json(s.storeUrl), "not an https address");
        if (s.packageId.empty()) st.Fail("packageId", Json(s.packageId), "empty");
        st.Done();
    }
    {
        JsonReader l(top.Object("levelStats"), file, "levelStats");
        s.difficulty = l.String("difficulty");
        s.levelBasedGame = l.Bool("Level_Based_Game");
        s.sessionBasedGame = l.Bool("Session_Based_Game");
        l.Done();
    }
    top.Done();
    return s;
}

}  // namespace content
