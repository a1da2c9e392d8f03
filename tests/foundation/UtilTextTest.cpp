/*
 * Checks how Util turns times and numbers into text and how its label animations progress. The
 * time tests fill the shared text table before each test and clear it afterwards, so no unit
 * format leaks into other tests. The animation tests create a runtime, then a label and a
 * component to own the coroutine, and step frames while watching the text.
 */
#include <gtest/gtest.h>

#include "foundation/TextManager.h"
#include "foundation/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

class UtilTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextManager::textData = {{"day", "{0}d"}, {"hour", "{0}h"}, {"minute", "{0}m"}};
    }
    void TearDown() override { TextManager::textData.clear(); }
};

TEST_F(UtilTextTest, TimeTexts) {
    struct Case {
        const char* what;
        std::string actual, expected;
    };
    // 90061 seconds is 86400 + 3600 + 60 + 1, one of each unit, so a dropped or swapped field
    // shows. Minutes run past 59 where no hour is printed, and negative times show as zero.
    const Case cases[] = {
        {"59", Util::GetTimeString(59), "00:59"},
        {"3600", Util::GetTimeString(3600), "60:00"},
        {"6000", Util::GetTimeString(6000), "100:00"},
        {"overdue", Util::GetTimeString(-65), "00:00"},
        {"int64", Util::GetTimeString(int64_t{61}), "01:01"},
        {"hours", Util::GetTimeHourString(90061), "25:01:01"},
        {"hours overdue", Util::GetTimeHourString(-1), "00:00:00"},
        {"below a day", Util::GetTimeDayString(86399), "23:59:59"},
        {"a day", Util::GetTimeDayString(90061), "1d 01:01"},
        {"day with seconds", Util::GetTimeDaySecString(90061), "1d 01:01:01"},
        {"day overdue", Util::GetTimeDaySecString(-90061), "00:00:00"},
        {"minutes", Util::GetTimeAmount(3599), "59m"},
        {"an hour", Util::GetTimeAmount(3600), "1h"},
        {"a day amount", Util::GetTimeAmount(86400), "1d"},
        {"fraction", Util::GetTimeString(61.5f), "01:02.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(UtilTextTest, UnitTextMissingFromTableShowsKey) {
    TextManager::textData.clear();
    // The key itself serves as the format; it has no {0}, so the day count disappears.
    EXPECT_EQ(Util::GetTimeDayString(90061), "day 01:01");
}

TEST(UtilNumbers, NumLengthAndSwap) {
    // Zero has one digit and the sign is not counted. INT64_MIN is listed because its positive
    // value does not fit in int64_t.
    const std::pair<int64_t, int> lengths[] = {{0, 1}, {9, 1}, {10, 2}, {-123, 3}, {INT64_MIN, 19}};
    for (auto [n, digits] : lengths) EXPECT_EQ(Util::NumLength(n), digits) << n;
    // The low 32 bits, 0x11223344, are reversed and the upper half is dropped.
    EXPECT_EQ(Util::SwapEndianness(0xAABBCCDD11223344ull), 0x44332211u);
}

struct Recorder : engine::Component {};

TEST(UtilTextAnimation, NumberCountsUpInSteps) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    // One second in steps of 0.25 makes four steps of 250. The 80 frames last about 1.33 seconds,
    // enough to reach the end.
    owner->StartCoroutine(Util::TextNumberAni(label, 1.f, 0.25f, 1000));
    std::vector<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        rt.Step(1.f / 60);
        // Records changes only; the leading empty text shows that the first number waits for a
        // step to pass.
        if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "250", "500", "750", "1,000"}));
}

TEST(UtilTextAnimation, SmallTargetShowsDigitsAndBadTimesEnd) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    owner->StartCoroutine(Util::TextNumberAni(label, 1.f, 0.25f, 3));
    int changes = 0;
    for (int i = 0; i < 80; ++i) {
        std::string before = label->text();
        rt.Step(1.f / 60);
        if (label->text() != before) {
            ++changes;
            // The target 3 is smaller than the four steps, so no whole amount fits in one; the
            // label must still show a single digit.
            ASSERT_EQ(label->text().size(), 1u);
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(label->text()[0])));
        }
    }
    EXPECT_GE(changes, 1);
    // A zero step would loop for ever; it ends instead.
    engine::Coroutine c = owner->StartCoroutine(Util::TextNumberAni(label, 1.f, 0.f, 10));
    rt.Step(1.f / 60);
    rt.Step(1.f / 60);
    EXPECT_FALSE(rt.routines().IsRunning(c));
}

TEST(UtilTextAnimation, LinesAppearOneByOne) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    owner->StartCoroutine(Util::TextLineAni(label, 0.5f, "one\ntwo"));
    // The first line is there before any frame runs, because starting the coroutine runs it up to
    // its first wait.
    EXPECT_EQ(label->text(), "one\n");
    rt.Run(0.6f, 0.05f);
    // The 0.6 seconds cover one wait of 0.5. The last line gets a line break too, though the input
    // has none there.
    EXPECT_EQ(label->text(), "one\ntwo\n");
}

}  // namespace
}  // namespace vosk
