/*
 * Sends events through two analytics services and reads back the JSON lines file they both append
 * to. The fixture gives each test its own folder and collects the log lines, so a test can check
 * what was written as well as what was reported. Setup chooses the file, and the attribution
 * service also needs Init and Start before its events count. The failure tests show that an event
 * which cannot be written is dropped and counted, with one warning and no exception.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsWrite;
using engine::AttributionService;
using engine::EventLogService;
using nlohmann::json;

namespace {

constexpr const char* kKey = "Zq7Kp2Lm9Xw4Rt6Yb1Nc8V";  // 22 letters and digits, like a real key

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name make the folder unique, so tests running side by side
        // do not read each other's events.
        dir_ = fs::temp_directory_path() /
               ("ss_analytics_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        engine::Log::SetStderr(false);
        // The sink receives lines even with stderr switched off. It captures the fixture, so
        // TearDown removes it before the fixture goes.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines_.push_back({level, std::string(line)});
        });
    }
    void TearDown() override {
        Analytics::Shutdown();
        engine::Log::RemoveSink(sink_);
        engine::Log::SetStderr(true);
        fs::remove_all(dir_);
    }
    std::vector<json> ReadEvents() const {
        std::vector<json> out;
        std::ifstream in(dir_ / "events.jsonl");
        // A line that is not valid JSON makes parse throw, which fails the test. A missing file
        // gives an empty list, which the tests that expect no events rely on.
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    std::string FileText() const {
        std::ifstream in(dir_ / "events.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts lines of exactly the Warning level since lines_ was last cleared. Tests clear it
    // after set-up, so warnings from Init or Start are not included.
    int Warnings() const {
        int n = 0;
        for (auto& l : lines_) n += l.first == engine::LogLevel::Warning;
        return n;
    }

    fs::path dir_;
    int sink_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

TEST_F(AnalyticsTest, BothServicesAppendOneParseableLinePerEvent) {
    Analytics::Setup({.dataDir = dir_});
    ASSERT_TRUE(AttributionService::Init(kKey, "com.example.game"));
    AttributionService::Start();
    EventLogService::LogEvent("GameLevel", "Win", "level_12");
    AttributionService::SendEvent("GameLevel", {{"Win", "level_12"}});
    EventLogService::LogEvent("Show_BannerView", "BannerView", "1");
    AttributionService::SendEvent("Show_BigBannerView", {{"BigBannerView", "1"}, {"b", "2"}});
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::Written);

    auto events = ReadEvents();
    // Four events are sent, and Start writes one of its own ahead of them, which makes five.
    ASSERT_EQ(events.size(), 5u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const auto& e : events) {
        EXPECT_TRUE(std::regex_match(e.at("time").get<std::string>(), iso)) << e.dump();
        EXPECT_TRUE(e.at("params").is_object());
    }
    EXPECT_EQ(events[0]["service"], "attribution");
    EXPECT_EQ(events[0]["event"], "start");
    EXPECT_EQ(events[0]["params"], json({{"app_id", "com.example.game"}}));
    // Comparing the whole object, with its own time filled in, shows that there are exactly these
    // four fields and no others.
    EXPECT_EQ(events[1], json({{"time", events[1]["time"]},
                               {"service", "event_log"},
                               {"event", "GameLevel"},
                               {"params", {{"Win", "level_12"}}}}));
    EXPECT_EQ(events[2]["service"], "attribution");
    EXPECT_EQ(events[2]["params"], json({{"Win", "level_12"}}));
    EXPECT_EQ(events[3]["event"], "Show_BannerView");
    EXPECT_EQ(events[4]["params"], json({{"BigBannerView", "1"}, {"b", "2"}}));
}

TEST_F(AnalyticsTest, DeveloperKeyNeverReachesTheFileOrTheLog) {
    engine::LogLevel old = engine::Log::Level();
    // Debug lines have to be captured as well, since a key could slip out in one of them.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    Analytics::Setup({.dataDir = dir_});
    ASSERT_TRUE(AttributionService::Init(kKey, "com.example.game"));
    AttributionService::Start();
    AttributionService::SendEvent("OnClick", {{"Button", "Play"}});
    EventLogService::LogEvent("OnClick", "Button", "Play");
    engine::Log::SetLevel(old);

    // The file and the log must first be shown to have content; otherwise the search for the key
    // would succeed on nothing.
    ASSERT_EQ(ReadEvents().size(), 3u);
    EXPECT_EQ(FileText().find(kKey), std::string::npos);
    ASSERT_FALSE(lines_.empty());
    for (const auto& l : lines_) EXPECT_EQ(l.second.find(kKey), std::string::npos) << l.second;
}

TEST_F(AnalyticsTest, AttributionNeedsInitAndStartAndSaysSoOnce) {
    Analytics::Setup({.dataDir = dir_});
    EXPECT_FALSE(AttributionService::Init("", "com.example.game"));
    // Init refused the empty key, so Start has no effect and the sends below are turned away as
    // not started, with one warning for all three.
    AttributionService::Start();
    EXPECT_FALSE(AttributionService::IsStarted());
    lines_.clear();
    for (int i = 0; i < 3; ++i) AttributionService::SendEvent("GameLevel", {{"Win", "level_1"}});
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::NotStarted);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(ReadEvents().empty());
    // The event-logging service needs no set-up of its own.
    EventLogService::LogEvent("GameLevel", "Win", "level_1");
    EXPECT_EQ(ReadEvents().size(), 1u);
}

// Tests run as root, so permissions do not stop writes: a folder below a regular file can never
// be created, which is what an unwritable data folder looks like to the sink.
TEST_F(AnalyticsTest, UnwritableFolderDropsEventsWithOneLogLine) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "plain_file") << "x";
    Analytics::Setup({.dataDir = dir_ / "plain_file" / "data"});
    ASSERT_TRUE(AttributionService::Init(kKey, "com.example.game"));
    lines_.clear();
    EXPECT_NO_THROW({
        AttributionService::Start();
        for (int i = 0; i < 5; ++i) {
            EventLogService::LogEvent("GameLevel", "Fail", "level_2");
            AttributionService::SendEvent("GameLevel", {{"Fail", "level_2"}});
        }
    });
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::Unwritable);
    // Start's own event and two in each of five rounds: 1 + 5 * 2 = 11. Every one is counted,
    // although just one warning is logged.
    EXPECT_EQ(Analytics::DroppedCount(), 11u);
    EXPECT_EQ(Warnings(), 1);

    // A usable folder later works again.
    Analytics::Setup({.dataDir = dir_});
    EventLogService::LogEvent("GameLevel", "Fail", "level_2");
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::Written);
    // One event, not twelve: those dropped earlier are not kept and written later.
    EXPECT_EQ(ReadEvents().size(), 1u);
}

TEST_F(AnalyticsTest, FullDiskDropsEventsWithOneLogLine) {
    // /dev/full accepts the open and fails every write with "no space left on device".
    Analytics::Setup({.dataDir = "/dev", .fileName = "full"});
    lines_.clear();
    EXPECT_NO_THROW(for (int i = 0; i < 4; ++i) EventLogService::LogEvent("e", "p", "v"));
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::WriteFailed);
    // All four are counted, so a failed write has to be noticed for each event and not just when
    // the file is closed.
    EXPECT_EQ(Analytics::DroppedCount(), 4u);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(AnalyticsTest, NoSetupOrBadTextDoesNotThrow) {
    EXPECT_NO_THROW(EventLogService::LogEvent("e", "p", "v"));
    EXPECT_EQ(Analytics::LastWrite(), AnalyticsWrite::NotSetUp);

    Analytics::Setup({.dataDir = dir_});
    // The bytes ff and fe cannot occur in UTF-8, and nlohmann's dump throws on such text by
    // default. The event must still be written as a line that parses; the check covers just the
    // readable start, leaving open what stands in for the bad bytes.
    EXPECT_NO_THROW(EventLogService::LogEvent("Event", "name", std::string("bad \xff\xfe utf8")));
    auto events = ReadEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["name"].get<std::string>().rfind("bad ", 0), 0u);
}

}  // namespace
