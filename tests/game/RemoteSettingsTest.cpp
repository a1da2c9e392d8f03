/*
 * Exercises how remotely delivered settings are applied: version comparison, date parsing, the
 * store update prompt and the beginner package date. The two parsers are called directly with
 * tables of good and bad text. The rest goes through a fixture that puts JSON into the remote
 * configuration, signals its arrival, and then reads the recorded manager calls, opened URLs and
 * logged errors. Popup answers are given by hand through the recorded callback, so a test decides
 * when, or whether, a prompt is closed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/GameParts.h"
#include "game/ManagerRecorders.h"
#include "game/RemoteSettings.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/device/RemoteConfig.h"

using namespace vosk;
using namespace vosk::test;

namespace {

class RemoteSettingsTest : public RecordedManagersTest {
protected:
    void SetUp() override {
        RecordedManagersTest::SetUp();
        engine::Application::SetOpenURLHandlerForTests(
            [this](const std::string& url) { opened.push_back(url); });
        listener_ = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                // Only errors are kept, so ordinary log output cannot upset the tests that expect
                // an empty or one-entry list.
                if (t == engine::LogType::Error) errors.push_back(m);
            });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they are removed before it is destroyed; a later log
        // line or URL would otherwise be written into a dead vector.
        engine::Debug::RemoveLogListener(listener_);
        engine::Application::SetOpenURLHandlerForTests(nullptr);
        RecordedManagersTest::TearDown();
    }
    /// The configuration arrives as `json`.
    void Arrive(const std::string& json) {
        // The notification carries no data, so the JSON must be in place before it is sent.
        engine::RemoteConfig::SetForTests(json);
        remote.RemoteSettingsUpdated();
    }
    long Prompts() const {
        return std::count(calls.begin(), calls.end(), "Message need_update_playstore");
    }

    PartsHost& host = PartsHost::Make();
    GameParts parts{host};
    RemoteSettings& remote = parts.remote;
    std::vector<std::string> opened, errors;

private:
    int listener_ = 0;
};

TEST(RemoteSettingsVersions, Compare) {
    struct {
        const char* running;
        const char* remote;
        // Holds nullopt when either text is not a dotted number and the two cannot be ordered.
        // Parts compare as numbers, so 1.10.0 is above 1.9.5, and missing parts count as zero, so
        // 1.2 equals 1.2.0.
        std::optional<int> order;
    } cases[] = {
        {"1.2.3", "1.2.3", 0},     {"1.2.3", "1.2.4", -1},        {"1.10.0", "1.9.5", 1},
        {"1.9.5", "1.10.0", -1},   {"2.0", "1.9.9", 1},           {"1.2", "1.2.0", 0},
        {"1.2", "1.2.1", -1},      {"1.2.0.1", "1.2", 1},         {"1.x", "1.2", std::nullopt},
        {"1.2", "", std::nullopt}, {"1..2", "1.2", std::nullopt}, {"1.2", "1.2-beta", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = RemoteSettings::CompareVersions(c.running, c.remote);
        // Stops the test on a mismatch, because the expected order is dereferenced below.
        ASSERT_EQ(got.has_value(), c.order.has_value()) << c.running << " vs " << c.remote;
        if (got) {
            // Reduced to its sign, so a result of any size passes.
            EXPECT_EQ(*got < 0   ? -1
                      : *got > 0 ? 1
                                 : 0,
                      *c.order)
                << c.running << " vs " << c.remote;
        }
    }
}

TEST(RemoteSettingsDates, Parse) {
    EXPECT_EQ(RemoteSettings::ParseDate("2024-02-29 23:59:59"),
              DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(RemoteSettings::ParseDate("2020-07-02T08:30:00"),
              DateTime::FromCivil(2020, 7, 2, 8, 30, 0));
    EXPECT_EQ(RemoteSettings::ParseDate("2020-07-02"), DateTime::FromCivil(2020, 7, 2));
    // 2021 has no 29 February, and unpadded fields or a trailing space are refused as well.
    for (const char* bad :
         {"soon", "2020-13-01", "2021-02-29", "2020-07-02 25:00:00", "2020-7-2", "2020-07-02 "})
        EXPECT_FALSE(RemoteSettings::ParseDate(bad)) << bad;
}

TEST_F(RemoteSettingsTest, UpdatePromptOpensOnceUntilClosedAndMalformedVersionPromptsNothing) {
    remote.storePageUrl = "https://example.org/vosk";
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "99.0"})");
    remote.CheckLatestVersion();
    // The first prompt is still unanswered, so this second check must not stack another one.
    remote.CheckLatestVersion();
    EXPECT_EQ(Prompts(), 1);
    EXPECT_TRUE(remote.isCheckingLatestVersion);
    // Even the answer false opens the store page, and it clears the flag that held back further
    // prompts.
    popups_->lastCallback(false);
    EXPECT_FALSE(remote.isCheckingLatestVersion);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/vosk"});

    calls.clear();
    // Offering exactly the running version is neither an update nor an error.
    Arrive(R"({"PlayStoreLatestVersion": ")" + engine::Application::version() + R"("})");
    EXPECT_EQ(Prompts(), 0);
    EXPECT_TRUE(errors.empty());
    Arrive(R"({"PlayStoreLatestVersion": "next"})");
    EXPECT_EQ(Prompts(), 0);
    EXPECT_FALSE(errors.empty());
}

TEST_F(RemoteSettingsTest, TestModeChecksNothing) {
    parts.flags.TESTMODE = true;
    Arrive(R"({"PlayStoreLatestVersion": "99.0"})");
    EXPECT_EQ(Prompts(), 0);
    EXPECT_FALSE(remote.isCheckingLatestVersion);
}

TEST_F(RemoteSettingsTest, AnAnswerAfterTheHostIsGoneIsDropped) {
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "99.0"})");
    remote.CheckLatestVersion();
    ASSERT_TRUE(popups_->lastCallback);
    // The recorded callback outlives the host; answering it afterwards must open no page.
    engine::DestroyImmediate(host.gameObject());
    popups_->lastCallback(true);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RemoteSettingsTest, BeginnerPackageThatIsNotADateIsIgnored) {
    Arrive(R"({"BeginnerPackage": "2020-07-02"})");
    EXPECT_TRUE(errors.empty());
    for (const char* bad : {"soon", "2020-13-01", "2021-02-29", "2020-07-02 25:00:00"}) {
        // Cleared for each value, so every bad date has to log exactly one error of its own.
        errors.clear();
        Arrive(std::string(R"({"BeginnerPackage": ")") + bad + "\"}");
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

}  // namespace
