// The services layer's own rules: the journal file and its rotation, one
// start per run, unstarted events, and the simulated network's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Services.h"
#include "support/ProcessRunner.h"

namespace services_layer_test {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as written, so the comparison is byte for byte. A file that
// cannot be opened reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EventJournal, LinesGoToTheFileAndRotateAtOneMebibyte) {
    testing_support::TempDir d;
    const fs::path file = fs::path(d.Path()) / "events.jsonl";
    {
        // A file just under the limit: the next line would pass it.
        std::ofstream old(file, std::ios::binary);
        // Leaves 10 bytes of room, while the first journal line takes 53 with its newline. The
        // inner block closes the stream, so the full size is on disk before the journal opens the
        // file.
        old << std::string(engine::EventJournal::kRotateBytes - 10, 'x');
    }
    engine::EventJournal journal(file.string());
    journal.Append({{"service", "Firebase"}, {"kind", "event"}, {"name", "first"}});
    journal.Append({{"service", "Firebase"}, {"kind", "event"}, {"name", "second"}});
    // The old file keeps its exact size under the name with .1 added: rotation comes before the
    // write, so no line is split between the two files.
    EXPECT_EQ(fs::file_size(file.string() + ".1"), engine::EventJournal::kRotateBytes - 10);
    // The fields come out in the order they were given, not sorted by name.
    EXPECT_EQ(Read(file),
              "{\"service\":\"Firebase\",\"kind\":\"event\",\"name\":\"first\"}\n"
              "{\"service\":\"Firebase\",\"kind\":\"event\",\"name\":\"second\"}\n");
    // Lines holds what this journal was given, not the contents it found in the file.
    EXPECT_EQ(journal.Lines().size(), 2u);
}

TEST(EventJournal, AFolderThatCannotBeWrittenKeepsTheLinesInMemory) {
    // The parent folder does not exist, so the file cannot be opened; Append must carry on
    // regardless.
    engine::EventJournal journal("/nonexistent-folder/events.jsonl");
    journal.Append({{"kind", "event"}});
    journal.Append({{"kind", "event"}});
    EXPECT_EQ(journal.Lines().size(), 2u);
}

TEST(AttributionService, OneStartPerRunAndUnstartedCallsSaySo) {
    engine::Services layer;
    engine::AttributionService& s = layer.Kochava();
    s.Event("early");
    s.AdRevenue("Admob", 0.5, "USD");
    const engine::SecretString key("CANARY-key");
    s.Start(nullptr, {{"appGuid", &key}});
    // The repeated start must leave no line. That makes four in total: two early calls, one start
    // and the late event.
    s.Start(nullptr, {{"appGuid", &key}});
    s.Event("late");
    const auto& lines = layer.Journal().Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["started"], false);
    EXPECT_EQ(lines[1]["started"], false);
    EXPECT_EQ(lines[2]["kind"], "start");
    // The journal notes only that a credential was present, never its value; the search for CANARY
    // below checks that in each line.
    EXPECT_EQ(lines[2]["credentials"]["appGuid"], true);
    // The started field appears only on calls made too early, so its absence marks a normal one.
    EXPECT_FALSE(lines[3].contains("started"));
    for (const auto& l : lines) EXPECT_EQ(l.dump().find("CANARY"), std::string::npos);
}

TEST(AdNetwork, LoadsAnswerAfterTheirLatencyAsTheFillSays) {
    // What a load should give for each fill. NoFill is neither an ad nor an error, and ShowFail
    // loads normally and fails only when shown.
    struct Case {
        engine::AdFill fill;
        bool ad;
        bool error;
        bool shows;
    };
    const Case cases[] = {
        {engine::AdFill::Fill, true, false, true},
        {engine::AdFill::NoFill, false, false, false},
        {engine::AdFill::Error, false, true, false},
        {engine::AdFill::ShowFail, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::ToString(c.fill));
        engine::EventJournal journal;
        engine::AdNetworkConfig config;
        config.fill = c.fill;
        config.loadSeconds = 0.5f;
        engine::AdNetwork network(journal, config);
        auto load = network.Load(engine::AdFormat::Interstitial, "unit", "kw");
        // 0.4 of the 0.5 seconds have passed, so the answer must still be pending; the next tick
        // brings the total to 0.5.
        network.Tick(0.4f);
        EXPECT_FALSE(load->done);
        network.Tick(0.1f);
        ASSERT_TRUE(load->done);
        EXPECT_EQ(load->ad != nullptr, c.ad);
        EXPECT_EQ(!load->error.empty(), c.error);
        if (!load->ad) continue;
        std::vector<std::string> events;
        // Subscribed before Show, because the events are expected by the time Show returns, with
        // no Tick in between.
        auto a = load->ad->opened.Subscribe([&] { events.push_back("opened"); });
        auto b = load->ad->failedToShow.Subscribe([&](const std::string&) { events.push_back("failed"); });
        auto p = load->ad->paid.Subscribe([&](const engine::AdValue&) { events.push_back("paid"); });
        // Show returns true even for ShowFail: the result says the ad was taken, and the failure
        // arrives through failedToShow.
        EXPECT_TRUE(network.Show(load->ad));
        EXPECT_EQ(network.Showing() != nullptr, c.shows);
        const std::vector<std::string> expected =
            c.shows ? std::vector<std::string>{"opened", "paid"} : std::vector<std::string>{"failed"};
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(network.Show(load->ad)) << "a shown ad is spent";
    }
}

}  // namespace services_layer_test
