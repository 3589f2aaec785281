// The remote settings download in the real game scene against a loopback
// server: what is copied, what is refused, and that frames never wait.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/services/SecretAccess.h"
#include "game/integration/APIData.h"
#include "game/integration/ServerReqData.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"

namespace server_req_data_test {

using engine::SecretAccess;
using engine::SecretString;
using game::APIData;
using game::EnumSettingsRequest;
using game::ServerReqData;
using testing_support::GameFixture;
using testing_support::LoopbackServer;
using testing_support::Reply;
using namespace std::chrono_literals;

// Runs the settings download inside a real game session and judges it by the request's state, the
// fields of the shared APIData and the captured log. Game starts the session with the given
// address and puts marker values into the settings; the tests then step frames until the request
// has ended. A refused or failed download must leave the markers, while an accepted one replaces
// them. The canary text sits inside the credentials, so finding it in the log means that a value
// was written there.
constexpr const char* kCanary = "CANARY-7f3e9b";

// Every number differs from the others, apart from Sandbox, which is a 1, and every credential has
// its own prefix, so a value copied to the wrong field shows. "Time" belongs to Singular, "URL"
// fills shareURL and "TestingCount" fills TestingAdCount. The unknown key must be ignored, not
// refused.
const std::string kRecord =
    std::string(R"({"SingularAPIKey":"sk-)") + kCanary + R"(","SingularSecretKey":"ss-)" + kCanary +
    R"(","Time":31,"SingularAdCount":2,)" + R"("TenjinTime":32,"TenjinAdCount":3,"TenjinId":"tj-)" + kCanary +
    R"(","AdjustTime":33,"AdjustAdCount":4,"AdjustId":"aj-)" + kCanary + R"(","Sandbox":1,"KochavaId":"kv-)" +
    kCanary + R"(","KochavaTime":34,"KochavaAdCount":5,"URL":"https://share.example/app",)" +
    R"("TestingCount":6,"TestingTime":35,"Unknown":[1,2]})";

// The game session with the remote settings address pointed at url.
struct Game {
    explicit Game(const std::string& url, bool testMode = false) : fixture(Fixture(url, testMode)) {
        fixture.session->Start();
        request = ServerReqData::instance(fixture.Scene());
        apiData = APIData::Shared(fixture.Scene());
        // Editor values that a copy would overwrite and a refusal keeps.
        for (int APIData::*f :
             {&APIData::SingularTime, &APIData::SingularAdCount, &APIData::TenjinTime, &APIData::AdjustTime,
              &APIData::KochavaAdCount, &APIData::Sandbox, &APIData::TestingTime})
            (*apiData).*f = 7;
        // These markers, like the sevens above, must be in place before the first Step, because an
        // answer is taken over while frames run.
        apiData->SingularAPIKey = SecretString("editor");
        apiData->shareURL = "editor";
        // Short limits keep a failing connection from slowing the suite. They are set before the
        // first Step, and a test that needs a longer one changes it before stepping too.
        request->httpOptions.connectTimeout = 1000ms;
        request->httpOptions.totalTimeout = 1500ms;
    }
    static GameFixture Fixture(const std::string& url, bool testMode) {
        app::SessionConfig c;
        c.settingsUrl = url;
        c.settingsTestMode = testMode;
        return GameFixture(testing_support::ShippedAssets(), c);
    }
    // Frames until the download ended, each a millisecond apart.
    void StepUntilSettled() {
        // Far above the request's own limit of 1.5 seconds, so reaching it means that the request
        // never ended.
        const auto bound = std::chrono::steady_clock::now() + 60s;
        while (request->Pending() && std::chrono::steady_clock::now() < bound) {
            fixture.session->Step();
            // The server answers in real time while frames are stepped by hand; the pause gives
            // the answer time to arrive.
            std::this_thread::sleep_for(1ms);
        }
        // A fatal failure leaves this function only, and the calling test goes on to its own
        // checks.
        ASSERT_FALSE(request->Pending());
    }
    // Counts warnings about the remote settings alone, so a warning from another part of the game
    // does not upset the expected number.
    int SettingsWarnings() const {
        int n = 0;
        for (const auto& e : fixture.log.Entries())
            if (e.level == engine::LogLevel::Warning &&
                e.message.find("Remote settings") != std::string::npos)
                ++n;
        return n;
    }
    // Looks through entries of every level, since a credential must not appear in an info line
    // either.
    bool LogMentions(const std::string& text) const {
        for (const auto& e : fixture.log.Entries())
            if (e.message.find(text) != std::string::npos) return true;
        return false;
    }

    // Declared first and so destroyed last: request points to a component in this fixture's scene
    // and does not own it.
    GameFixture fixture;
    ServerReqData* request = nullptr;
    std::shared_ptr<APIData> apiData;
};

std::string Reveal(const SecretString& s) {
    return std::string(SecretAccess::Reveal(s));
}

struct Refusal {
    const char* name;
    int status;
    std::string body;
    EnumSettingsRequest state;
    const char* warning;  // the phrase of the one warning
};

// Must stay below kRecord, which it copies: globals of one source file are initialized from top to
// bottom. The range cases lie one step outside a 32-bit int, 2147483648 above and -2147483649
// below. The nested body has about 30000 bytes, under the cap of 65536, so its depth is what
// refuses it, while 70000 characters exceed the cap.
const Refusal kRefusals[] = {
    {"not found page", 404, "<html><body>404 Not Found</body></html>", EnumSettingsRequest::Rejected,
     "HTTP status 404"},
    {"not found with a record", 404, kRecord, EnumSettingsRequest::Rejected, "HTTP status 404"},
    {"server error with a record", 500, kRecord, EnumSettingsRequest::Rejected, "HTTP status 500"},
    {"garbage", 200, "\x01garbage<<", EnumSettingsRequest::Rejected, "not JSON"},
    {"array", 200, "[" + kRecord + "]", EnumSettingsRequest::Rejected, "not a JSON object"},
    {"string", 200, "\"" + std::string(kCanary) + "\"", EnumSettingsRequest::Rejected, "not a JSON object"},
    {"int key as text", 200, R"({"Time":"31","SingularAPIKey":"sk-)" + std::string(kCanary) + "\"}",
     EnumSettingsRequest::Rejected, "key \"Time\" is not an integer"},
    {"int key as fraction", 200, R"({"Sandbox":0.5})", EnumSettingsRequest::Rejected,
     "key \"Sandbox\" is not an integer"},
    {"int key as null", 200, R"({"TestingTime":null})", EnumSettingsRequest::Rejected,
     "key \"TestingTime\" is not an integer"},
    {"int key past the int range", 200, R"({"KochavaAdCount":2147483648})", EnumSettingsRequest::Rejected,
     "key \"KochavaAdCount\" is outside the int range"},
    {"int key below the int range", 200, R"({"Time":-2147483649})", EnumSettingsRequest::Rejected,
     "key \"Time\" is outside the int range"},
    {"credential as a number", 200, R"({"AdjustId":12345})", EnumSettingsRequest::Rejected,
     "key \"AdjustId\" is not a string"},
    {"deep nesting", 200, R"({"URL":)" + std::string(30000, '['), EnumSettingsRequest::Rejected,
     "nested deeper than"},
    {"over the body cap", 200, "{\"URL\":\"" + std::string(70000, 'x') + "\"}", EnumSettingsRequest::Rejected,
     "body over 65536 bytes"},
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, CopyNothingAndWarnOnceWithoutAValue) {
    const Refusal& c = GetParam();
    LoopbackServer server;
    server.Serve("/s.json", Reply{c.status, c.body});
    Game game(server.Url("/s.json"));
    game.StepUntilSettled();
    EXPECT_EQ(game.request->requestState, c.state);
    EXPECT_EQ(game.SettingsWarnings(), 1);
    EXPECT_TRUE(game.fixture.log.Contains(engine::LogLevel::Warning, c.warning));
    // The warning names the host, but neither the path nor a value from the body.
    EXPECT_TRUE(game.fixture.log.Contains(engine::LogLevel::Warning, "127.0.0.1"));
    EXPECT_FALSE(game.LogMentions(kCanary));
    EXPECT_FALSE(game.LogMentions("/s.json"));
    // A refusal is all or nothing. In the case with "Time" as text, the API key beside it is a
    // valid string, and still "editor" stays.
    EXPECT_EQ(game.apiData->SingularTime, 7);
    EXPECT_EQ(game.apiData->Sandbox, 7);
    EXPECT_EQ(Reveal(game.apiData->SingularAPIKey), "editor");
    EXPECT_EQ(game.apiData->shareURL, "editor");
}

INSTANTIATE_TEST_SUITE_P(Server, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& p) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "not found page" becomes "not_found_page". Two entries
                             // must not end up with the same name. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string n;
                             for (const char* ch = p.param.name; *ch; ++ch)
                                 n += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                             return n;
                         });

TEST(ServerReqData, RecordIsCopiedIntoTheSettings) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, kRecord});
    Game game(server.Url("/s.json"));
    game.StepUntilSettled();
    const APIData& a = *game.apiData;
    EXPECT_EQ(game.request->requestState, EnumSettingsRequest::Applied);
    EXPECT_EQ(Reveal(a.SingularAPIKey), std::string("sk-") + kCanary);
    EXPECT_EQ(Reveal(a.SingularSecretKey), std::string("ss-") + kCanary);
    EXPECT_EQ(Reveal(a.TenjinId), std::string("tj-") + kCanary);
    EXPECT_EQ(Reveal(a.AdjustId), std::string("aj-") + kCanary);
    EXPECT_EQ(Reveal(a.KochavaId), std::string("kv-") + kCanary);
    EXPECT_EQ(a.SingularTime, 31);
    EXPECT_EQ(a.SingularAdCount, 2);
    EXPECT_EQ(a.TenjinTime, 32);
    EXPECT_EQ(a.TenjinAdCount, 3);
    EXPECT_EQ(a.AdjustTime, 33);
    EXPECT_EQ(a.AdjustAdCount, 4);
    EXPECT_EQ(a.Sandbox, 1);
    EXPECT_EQ(a.KochavaTime, 34);
    EXPECT_EQ(a.KochavaAdCount, 5);
    EXPECT_EQ(a.shareURL, "https://share.example/app");
    EXPECT_EQ(a.TestingAdCount, 6);
    EXPECT_EQ(a.TestingTime, 35);
    EXPECT_EQ(game.SettingsWarnings(), 0);
    EXPECT_TRUE(game.fixture.log.Contains(engine::LogLevel::Info, "Remote settings from 127.0.0.1: applied"));
    EXPECT_FALSE(game.LogMentions(kCanary));
}

TEST(ServerReqData, EmptyObjectIsTheRecordOfDefaults) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, "{}"});
    Game game(server.Url("/s.json"));
    game.StepUntilSettled();
    EXPECT_EQ(game.request->requestState, EnumSettingsRequest::Applied);
    // Keys that are missing count as zero or empty and are copied like the rest: the marker 7
    // becomes 0 instead of being kept.
    EXPECT_EQ(game.apiData->SingularTime, 0);
    EXPECT_EQ(game.apiData->Sandbox, 0);
    EXPECT_EQ(game.apiData->TestingTime, 0);
    EXPECT_TRUE(game.apiData->SingularAPIKey.empty());
    EXPECT_EQ(game.apiData->shareURL, "");
    EXPECT_EQ(game.SettingsWarnings(), 0);
}

TEST(ServerReqData, TestModeGivesEveryServiceTheTestingValues) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, kRecord});
    Game game(server.Url("/s.json"), true);
    game.StepUntilSettled();
    const APIData& a = *game.apiData;
    // TestingTime 35 replaces the windows 31 to 34, and TestingCount 6 replaces the ad counts 2 to
    // 5.
    for (int window : {a.SingularTime, a.TenjinTime, a.KochavaTime, a.AdjustTime}) EXPECT_EQ(window, 35);
    for (int count : {a.SingularAdCount, a.TenjinAdCount, a.KochavaAdCount, a.AdjustAdCount})
        EXPECT_EQ(count, 6);
}

TEST(ServerReqData, ConnectionErrorCopiesNothing) {
    Game game("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/s.json");
    game.StepUntilSettled();
    // Failed stands for a request that got no answer; an answer that was received and refused is
    // Rejected.
    EXPECT_EQ(game.request->requestState, EnumSettingsRequest::Failed);
    EXPECT_EQ(game.SettingsWarnings(), 1);
    EXPECT_TRUE(game.fixture.log.Contains(engine::LogLevel::Warning, "connection error"));
    EXPECT_EQ(game.apiData->SingularTime, 7);
}

TEST(ServerReqData, FramesGoOnWhileTheServerHoldsTheAnswer) {
    LoopbackServer server;
    server.Hold("/s.json", Reply{200, kRecord});
    Game game(server.Url("/s.json"));
    // Replaces the 1.5 seconds set by Game, which could run out while the answer is held back.
    game.request->httpOptions.totalTimeout = 60s;
    engine::Scene& scene = game.fixture.Scene();
    // Waits until the server has seen the request, so that the frames counted below really run
    // during an open download.
    for (int i = 0; i < 2000 && server.Hits("/s.json") == 0; ++i) {
        game.fixture.session->Step();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.Hits("/s.json"), 1);
    const auto frameBefore = scene.GetTime().frameCount;
    // The answer is released further down on this same thread. A frame that waited for it could go
    // on only after the timeout, and the state would no longer be InFlight.
    game.fixture.session->Step(120);
    EXPECT_EQ(scene.GetTime().frameCount, frameBefore + 120);
    EXPECT_EQ(game.request->requestState, EnumSettingsRequest::InFlight);
    EXPECT_EQ(game.apiData->SingularTime, 7);
    EXPECT_EQ(game.SettingsWarnings(), 0);
    server.Release();
    game.StepUntilSettled();
    EXPECT_EQ(game.request->requestState, EnumSettingsRequest::Applied);
    EXPECT_EQ(game.apiData->SingularTime, 31);
}

TEST(ServerReqData, NoAddressMakesNoRequest) {
    GameFixture fixture;
    fixture.session->Start();
    fixture.session->Step(5);
    auto* request = ServerReqData::instance(fixture.Scene());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->requestState, EnumSettingsRequest::NoAddress);
    EXPECT_EQ(fixture.log.Count("Remote settings: no address set, no request made"), 1);
    // Checks the client itself as well, because the state alone would not show a request that was
    // sent anyway.
    EXPECT_EQ(fixture.Scene().GetSystem<engine::HttpClient>()->InFlight(), 0u);
}

TEST(ServerReqData, ReloadedSceneKeepsTheOneInstanceAndDownloadsOnce) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, kRecord});
    app::SessionConfig c;
    c.settingsUrl = server.Url("/s.json");
    c.loseAfter = 0.2f;  // the loss reloads the scene
    GameFixture fixture(testing_support::ShippedAssets(), c);
    fixture.session->Start();
    auto* first = ServerReqData::instance(fixture.Scene());
    const auto apiData = APIData::Shared(fixture.Scene());
    // The loss may come during this loop or in the frames after it; the component has to survive
    // the reload in both cases.
    for (int i = 0; i < 2000 && first->Pending(); ++i) {
        fixture.session->Step();
        std::this_thread::sleep_for(1ms);
    }
    fixture.session->Step(120);  // past the reload
    // Proves that the loss took place; without it the checks below would pass with nothing
    // reloaded.
    EXPECT_TRUE(fixture.log.Contains("Lose level!"));
    EXPECT_EQ(ServerReqData::instance(fixture.Scene()), first);
    EXPECT_EQ(fixture.Scene().FindObjectsOfType<ServerReqData>().size(), 1u);
    EXPECT_EQ(APIData::Shared(fixture.Scene()), apiData);
    EXPECT_EQ(apiData->SingularTime, 31);
    EXPECT_EQ(server.Hits("/s.json"), 1);
}

TEST(ServerReqData, InstanceClearsWhenItsObjectGoes) {
    GameFixture fixture;
    fixture.session->Start();
    auto* request = ServerReqData::instance(fixture.Scene());
    ASSERT_NE(request, nullptr);
    fixture.Scene().Destroy(request->GetObject());
    // The instance is looked up again after one frame, in which the destroyed object is removed.
    fixture.session->Step();
    EXPECT_EQ(ServerReqData::instance(fixture.Scene()), nullptr);
}

}  // namespace server_req_data_test
