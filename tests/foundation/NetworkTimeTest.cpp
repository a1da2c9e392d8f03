/*
 * Runs the NetworkTime routine against a fake HTTP getter and fake hooks, then checks the time it
 * delivers, its failure message and its retries. The routine sends a request, picks up the reply
 * on a later frame, and either passes on the local time or asks the player through the message
 * hook. Any answer starts the routine again through the retry hook. The last tests check header
 * lookup and date parsing directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/NetworkTime.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace vosk;

namespace {

// An empty component whose one use is to run coroutines, which end with its object.
struct Host : engine::Component {};

// Stands in for the game manager, the message box and the time server.
struct NetworkTimeTest : ::testing::Test {
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        TimeZone::SetOffsetForTests([](int64_t) { return 3600; });
        host = engine::GameObject::Create("GameManager")->AddComponent<Host>();
        NetworkTime::SetTimeServerUrl("https://time.test/");
        // Answers within the call itself, handing out the queued replies in order. With none
        // queued, a default reply is given.
        NetworkTime::SetHttpGet([this](const std::string& url, long timeout,
                                       std::function<void(NetworkTime::HttpReply)> done) {
            urls.push_back(url);
            timeouts.push_back(timeout);
            NetworkTime::HttpReply r = replies.empty() ? NetworkTime::HttpReply{} : replies.front();
            if (!replies.empty()) replies.erase(replies.begin());
            done(r);
        });
        // The time hook records, the message hook keeps the callback so that the test decides when
        // to answer, the text hook marks its key, and the last hook starts a new fetch on the
        // host.
        NetworkTime::SetNetworkTimeHooks(NetworkTime::NetworkTimeHooks{
            [this](DateTime t) { times.push_back(t); },
            [this](const std::string& text, std::function<void(bool)> answer) {
                messages.push_back(text);
                pendingAnswer = std::move(answer);
            },
            [](const std::string& key) { return "text:" + key; },
            [this] { host->StartCoroutine(NetworkTime::GetNetworkTime()); }});
    }
    void TearDown() override {
        // The getter and the hooks capture this fixture, so they are removed before it goes away.
        NetworkTime::SetHttpGet({});
        NetworkTime::SetNetworkTimeHooks({});
        NetworkTime::SetTimeServerUrl("");
        TimeZone::SetOffsetForTests({});
    }
    static NetworkTime::HttpReply Reply(long status, std::string date) {
        NetworkTime::HttpReply r;
        r.status = status;
        // An empty date leaves out all the headers, which gives a reply with no Date to read.
        if (!date.empty()) r.headers = {{"Content-Type", "text/html"}, {"Date", std::move(date)}};
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(0.1f);
    }

    engine::Runtime rt;
    Host* host = nullptr;
    std::vector<NetworkTime::HttpReply> replies;
    std::vector<std::string> urls, messages;
    std::vector<long> timeouts;
    std::vector<DateTime> times;
    std::function<void(bool)> pendingAnswer;
};

TEST_F(NetworkTimeTest, OneGetWithAFiveSecondTimeOutGivesTheLocalTime) {
    replies = {Reply(200, "Wed, 31 Dec 2025 23:30:00 GMT")};
    host->StartCoroutine(NetworkTime::GetNetworkTime());
    EXPECT_TRUE(times.empty()) << "the reply reaches the routine on a later frame";
    Frames(2);
    ASSERT_EQ(times.size(), 1u);
    // 23:30 UTC plus one hour crosses midnight and the year, giving 00:30 on 1 January 2026.
    EXPECT_EQ(times[0], DateTime::FromCivil(2026, 1, 1, 0, 30, 0));  // UTC+1
    EXPECT_EQ(times[0].kind, DateTimeKind::Local);
    EXPECT_EQ(urls, std::vector<std::string>{"https://time.test/"});
    EXPECT_EQ(timeouts, std::vector<long>{5});
    EXPECT_TRUE(messages.empty());
}

TEST_F(NetworkTimeTest, EveryFailureAsksAndEveryAnswerRetries) {
    NetworkTime::HttpReply offline;
    offline.networkError = true;
    offline.error = "Could not resolve host";
    // The 503 reply carries a valid date, so the status alone must make it fail. The last entry
    // has a date but lacks the weekday and the zone.
    const NetworkTime::HttpReply failures[] = {
        offline, Reply(503, "Wed, 31 Dec 2025 23:30:00 GMT"), Reply(200, ""),  // no date header
        Reply(200, "31 Dec 2025 23:30:00"),  // not the header form
    };
    for (const auto& failure : failures) {
        for (bool answer : {false, true}) {
            messages.clear();
            times.clear();
            urls.clear();
            // The failure is used by the first request and the good reply by the retry.
            replies = {failure, Reply(200, "Wed, 31 Dec 2025 23:30:00 GMT")};
            host->StartCoroutine(NetworkTime::GetNetworkTime());
            Frames(2);
            // This has to stop the test on failure, because the next steps call pendingAnswer,
            // which is set together with the message.
            ASSERT_EQ(messages, std::vector<std::string>{"text:connection_failed"});
            EXPECT_TRUE(times.empty()) << "a failed fetch sets no time";
            pendingAnswer(answer);
            Frames(2);
            // One address comes from the first request and one from the retry, for a refusal as
            // well as for an agreement.
            EXPECT_EQ(urls.size(), 2u) << "answered " << answer;
            EXPECT_EQ(times.size(), 1u);
        }
    }
}

TEST_F(NetworkTimeTest, AReplyAfterTheHostIsGoneIsDropped) {
    std::function<void(NetworkTime::HttpReply)> late;
    // This getter keeps the callback instead of calling it, so the request is still open when the
    // host is destroyed.
    NetworkTime::SetHttpGet(
        [&](const std::string&, long, std::function<void(NetworkTime::HttpReply)> done) {
            late = std::move(done);
        });
    host->StartCoroutine(NetworkTime::GetNetworkTime());
    engine::Destroy(host->gameObject());
    Frames(2);
    // Shows that the request was really sent; calling an empty function would throw.
    ASSERT_TRUE(late);
    // The callback outlives the routine, so it has to cope with a reply that nobody is waiting
    // for.
    late(Reply(200, "Wed, 31 Dec 2025 23:30:00 GMT"));
    Frames(2);
    EXPECT_TRUE(times.empty());
}

TEST(HttpReplyTest, HeadersAreFoundWithoutCase) {
    NetworkTime::HttpReply r;
    // Both names match when case is ignored, and the first one in the list wins. A header that is
    // absent reads as an empty string.
    r.headers = {{"DATE", "x"}, {"date", "y"}};
    EXPECT_EQ(r.Header("Date"), "x");
    EXPECT_EQ(r.Header("Age"), "");
}

TEST(HttpDateTest, ParsesOnlyTheExactForm) {
    auto ok = NetworkTime::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, DateTime::FromCivil(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(ok->kind, DateTimeKind::Utc);
    // Each entry breaks one part of the fixed form; the last differs just by a trailing space.
    const char* bad[] = {
        "",
        "Sun, 6 Nov 1994 08:49:37 GMT",   // day without two digits
        "Mon, 06 Nov 1994 08:49:37 GMT",  // weekday does not match
        "Sun, 06 nov 1994 08:49:37 GMT",  // month case
        "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Thu, 31 Feb 2022 10:00:00 GMT",   // no such day
        "Sunday, 06-Nov-94 08:49:37 GMT",  // the old form
        "Sun, 06 Nov 1994 08:49:37 GMT ",
    };
    for (const char* b : bad) EXPECT_FALSE(NetworkTime::ParseHttpDate(b)) << b;
}

}  // namespace
