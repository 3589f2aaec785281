// The attribution registration and the milestone events, through the real
// components on the services layer (journal in memory).
#include <gtest/gtest.h>

#include "ServicesWorld.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace registration_test {

using game::APIData;
using integration_test::ServicesWorld;
using Lines = std::vector<std::string>;

// Drives the integration objects of a ServicesWorld directly, without a game session, and reads
// the outcome from the key-value store, the captured log and the services journal. The
// registration tests choose a clock second, a window and an ad count, then call SettingsArrived,
// which decides and may start the services. The milestone tests call OnLevelReached and
// OnSessionReached, or reach them through LevelStats. The store carries decisions and sent flags
// between calls and between worlds, so each test begins with an empty one.
constexpr const char* kServices[] = {"Singular", "Kochava", "Tenjin", "Adjust"};

// Gives the four services the same window and ad count, so one expected value holds for each of
// them in a loop.
APIData Windows(int window, int adCount) {
    APIData a;
    a.SingularTime = a.KochavaTime = a.TenjinTime = a.AdjustTime = window;
    a.SingularAdCount = a.KochavaAdCount = a.TenjinAdCount = a.AdjustAdCount = adCount;
    return a;
}

TEST(Registration, WindowEdgesDecideAllFourServicesOnce) {
    struct Case {
        int window, seconds;
        const char* decision;
    };
    // A service registers while the clock second is not above its window: 30 against 30 registers,
    // 31 against 30 does not. A window of -1 refuses even second 0, and a window of 0 accepts that
    // second alone.
    const Case cases[] = {
        {30, 31, "NotRegistered"}, {30, 30, "Registered"}, {59, 59, "Registered"},
        {-1, 0, "NotRegistered"},  {0, 0, "Registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window) + " at second " + std::to_string(c.seconds));
        engine::MemoryStore store;
        engine::LogCapture log;
        ServicesWorld w(store, c.seconds, Windows(c.window, 7));
        w.SettingsArrived();
        // The fallback "?" matches neither decision, so a key that was never written fails here.
        for (const char* s : kServices) EXPECT_EQ(store.GetString(s, "?"), c.decision) << s;
        const bool registered = std::string(c.decision) == "Registered";
        EXPECT_EQ(log.Contains("Greeneye"), registered);
        EXPECT_EQ(log.Contains("Adjust time   " + std::to_string(c.window) + "  Adjust ad count   7"),
                  registered);
        EXPECT_TRUE(w.Lines("Kochava").empty()) << "the count 0 is not the threshold 7";
    }
}

TEST(Registration, ASecondRunKeepsTheDecisionAndSaysSo) {
    engine::MemoryStore store;
    {
        ServicesWorld first(store, 10, Windows(30, 5));
        first.SettingsArrived();
    }
    // Captured from here on, so the log holds the second run's lines and nothing of the first
    // run's.
    engine::LogCapture log;
    // With a window of 30, a fresh decision at second 50 would be "NotRegistered"; finding
    // "Registered" below shows that the stored decision was kept.
    ServicesWorld second(store, 50, Windows(30, 5));  // second 50 would not register
    second.SettingsArrived();
    // Carries the position of the last match into the next search, so the four messages must stand
    // in the order of kServices.
    int at = 0;
    for (const char* s : kServices) {
        EXPECT_EQ(store.GetString(s, "?"), "Registered") << s;
        at = log.Find(std::string(s) + " Not opening first time", at);
        EXPECT_GE(at, 0) << s << " in order";
    }
}

// "AdClose" at a threshold when the settings arrive starts the service
// there; the next start of the app starts it again, without events. The
// test is equality: a count already past the threshold never starts it.
TEST(Registration, ACountAtTheThresholdStartsAtOnceAndAgainNextRun) {
    const Lines started{"Adjust start", "Adjust event whiteeye"};
    struct Case {
        const char* name;
        int storedCount;  // the next run finds one more: an ad closed
        Lines first, next;
        int flag;
    };
    // The threshold is 2. A stored 2 starts at once, and the next run, at 3, starts because of the
    // flag. A stored 3 misses, and so does 4 after it. A stored 1 misses first and meets the
    // threshold as 2 in the next run, which therefore sends the event too.
    const Case cases[] = {
        {"at the threshold", 2, started, {"Adjust start"}, 1},
        {"past it", 3, {}, {}, 0},
        {"reached at the next start", 1, {}, started, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryStore store;
        store.SetInt("AdClose", c.storedCount);
        {
            ServicesWorld first(store, 0, Windows(59, 2));
            first.SettingsArrived();  // Initialized may start it, StartSDK then finds the flag set
            EXPECT_EQ(first.Lines("Adjust"), c.first);
        }
        // Changed while no world is alive, so the next one meets the new count when it starts.
        store.SetInt("AdClose", c.storedCount + 1);
        ServicesWorld next(store, 0, Windows(59, 2));
        next.SettingsArrived();
        EXPECT_EQ(next.Lines("Adjust"), c.next);
        EXPECT_EQ(store.GetInt("AdjustRegInit", 0), c.flag);
    }
}

TEST(Registration, InitSdkStartsInItsOrderAndNoCredentialIsRecorded) {
    engine::MemoryStore store;
    // The ad count threshold 0 equals the count of an empty store, so all four services start as
    // soon as the settings arrive.
    APIData a = Windows(59, 0);
    a.Sandbox = 1;
    a.KochavaId = engine::SecretString("CANARY-kv");
    a.AdjustId = engine::SecretString("CANARY-aj");
    ServicesWorld w(store, 0, a);
    w.SettingsArrived();
    EXPECT_EQ(w.Lines(), (Lines{"Kochava start", "Kochava event Blueeye", "Firebase event Redeye",
                                "Singular start", "Singular event GreenEye", "Firebase event Blackeye",
                                "Tenjin start", "Tenjin event Pinkeye", "Firebase event Pinkeye",
                                "Adjust start", "Adjust event whiteeye"}));
    for (const auto& line : w.layer->Journal().Lines()) {
        EXPECT_EQ(line.dump().find("CANARY"), std::string::npos) << line.dump();
        if (line["service"] == "Adjust" && line["kind"] == "start") {
            EXPECT_EQ(line["options"]["environment"], "sandbox");
            // The journal records whether a credential was set, not its text: AdjustId was given
            // above, the Singular key was not.
            EXPECT_EQ(line["credentials"]["appToken"], true);
        }
        if (line["service"] == "Singular" && line["kind"] == "start")
            EXPECT_EQ(line["credentials"]["apiKey"], false);
    }
    EXPECT_TRUE(w.integration->tenjinInstance);
}

// The lists are parallel: index i of a threshold list belongs to index i of each name list. Levels
// go by Singular's thresholds and sessions by Kochava's. The lists marked as not read hold values
// that would change the expected events if they were used.
APIData Milestones() {
    APIData a;
    a.SingularTriggerLevelReached = {1, 3, 10};
    a.kochavaTriggerLevelReached = {100, 100, 100};  // not read
    a.FirebaseTriggeredLevelReachedEventname = {"fl1", "fl3", "fl10"};
    a.SingularTriggerLevelReachedEventname = {"sl1", "sl3", "sl10"};
    a.AdjustTriggeredLevelReachedEventname = {"al1", "al3", "al10"};
    a.TenjinTriggeredLevelReachedEventname = {"tl1", "tl3", "tl10"};
    a.kochavaTriggerLevelReachedEventname = {"kl1", "kl3", "kl10"};
    a.kochavaTriggerSessionReached = {2, 4};
    a.SingularTriggerSessionReached = {1, 1};  // not read
    a.FirebaseTriggeredSessionReachedEventname = {"fs2", "fs4"};
    a.SingularTriggerSessionReachedEventname = {"ss2", "ss4"};
    a.AdjustTriggeredSessionReachedEventname = {"as2", "as4"};
    a.TenjinTriggeredSessionReachedEventname = {"ts2", "ts4"};
    a.kochavaTriggerSessionReachedEventname = {"ks2", "ks4"};
    return a;
}

TEST(Milestones, LevelMilestonesPassedAreSentOnceEach) {
    engine::MemoryStore store;
    engine::LogCapture log;
    ServicesWorld w(store, 0, Milestones());
    // Level 5 passes the thresholds 1 and 3 but not 10, so indices 0 and 1 are sent in one call.
    w.integration->OnLevelReached(5);
    // Singular and Tenjin were never started: they are left out; Adjust and
    // Kochava take the calls unstarted.
    EXPECT_EQ(w.Lines(), (Lines{"Firebase event fl1", "Adjust event al1", "Kochava event kl1",
                                "Firebase event fl3", "Adjust event al3", "Kochava event kl3"}));
    EXPECT_EQ(w.layer->Journal().Lines()[1]["started"], false);
    EXPECT_TRUE(log.Contains("Firebase Level Triggered fl3"));
    // The log line for Singular's name is written even though the service is not started and the
    // journal has no event for it.
    EXPECT_TRUE(log.Contains("Event Level Triggered sl3"));
    // A sent index is stored as 0. The fallback 1 means not yet sent, which is how index 2 still
    // reads.
    EXPECT_EQ(store.GetInt("EventLevelReached0", 1), 0);
    EXPECT_EQ(store.GetInt("EventLevelReached2", 1), 1);
    // Once started, Singular gets the milestones that follow. The earlier sl1 and sl3 are not sent
    // late, because their indices are already marked.
    w.layer->Singular().Start(nullptr);
    w.integration->OnLevelReached(12);
    EXPECT_EQ(w.Lines().back(), "Kochava event kl10");
    EXPECT_EQ(w.Lines("Singular"), (Lines{"Singular start", "Singular event sl10"}));
    EXPECT_EQ(w.Lines("Firebase"),
              (Lines{"Firebase event fl1", "Firebase event fl3", "Firebase event fl10"}));
}

TEST(Milestones, SessionsUseTheirOwnThresholdsAndLines) {
    engine::MemoryStore store;
    engine::LogCapture log;
    ServicesWorld w(store, 0, Milestones());
    w.integration->OnSessionReached(1);
    EXPECT_TRUE(w.Lines().empty()) << "the session thresholds are 2 and 4";
    w.integration->OnSessionReached(4);
    EXPECT_EQ(w.Lines("Kochava"), (Lines{"Kochava event ks2", "Kochava event ks4"}));
    const int line = log.Find("Kochava Session Triggered 4");
    EXPECT_GE(line, 0);
    // Searched from the previous match onwards, so the line with the index must not come before
    // the session line.
    EXPECT_GE(log.Find("1  th session event", line), 0);
    EXPECT_EQ(store.GetInt("EventSessionReached1", 1), 0);
}

TEST(Milestones, AShortNameListSkipsItsIndexWithAWarning) {
    engine::MemoryStore store;
    engine::LogCapture log;
    APIData a = Milestones();
    // Index 1 now lacks a name for Adjust alone. The whole index is held back, so Firebase does
    // not get fl3 either, although its own list has that name.
    a.AdjustTriggeredLevelReachedEventname = {"al1"};
    ServicesWorld w(store, 0, a);
    w.integration->OnLevelReached(3);
    EXPECT_EQ(w.Lines("Firebase"), (Lines{"Firebase event fl1"}));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "AdjustTriggeredLevelReachedEventname has no name at 1"));
    EXPECT_EQ(store.GetInt("EventLevelReached1", 1), 1) << "not marked as sent";
}

TEST(Analytics, TheDependencyCheckAnswersOnTheNextFrameThenTheLoginEvent) {
    engine::MemoryStore store;
    ServicesWorld w(store);
    w.Step();  // first frame: the check is asked for
    EXPECT_TRUE(w.Lines("Firebase").empty());
    w.Step();
    EXPECT_EQ(w.Lines("Firebase"), (Lines{"Firebase event login"}));
    w.Step(5);
    EXPECT_EQ(w.Lines("Firebase").size(), 1u);
}

TEST(LevelStatsCount, TheSameLevelTwiceCountsOneLevelAndTwoSessions) {
    engine::MemoryStore store;
    engine::LogCapture log;
    APIData a = Milestones();
    ServicesWorld w(store, 0, a);
    // One frame only: the login event comes on the second frame and would otherwise stand among
    // the Firebase lines checked below.
    w.Step();
    w.levelStats->UpdateLevelPlayed("Normal", 3);
    w.levelStats->UpdateLevelPlayed("Normal", 3);
    EXPECT_EQ(store.GetInt("LevelsPlayed", 0), 1);
    EXPECT_EQ(store.GetInt("SessionsPlayed", 0), 2);
    EXPECT_EQ(store.GetInt("3Normal", 0), 1);
    EXPECT_EQ(log.Count("level completed previously"), 1);
    EXPECT_TRUE(log.Contains("Levels played   1"));
    // The milestones take the counts, not the level's number: one level played sends fl1 and two
    // sessions send fs2. Taking the number 3 as the level reached would have sent fl3 as well.
    EXPECT_EQ(w.Lines("Firebase"), (Lines{"Firebase event fl1", "Firebase event fs2"}));
}

}  // namespace registration_test
