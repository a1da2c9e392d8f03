/*
 * Checks how numbers of seconds become clock texts and amounts with units. The unit words are
 * looked up in the text manager's static map, which the fixture fills by hand, so neither a
 * manager nor a table file is needed.
 */
#include <gtest/gtest.h>

#include "foundation/TextManager.h"
#include "foundation/TimeText.h"

namespace vosk {
namespace {

class TimeTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextManager::textData = {{"day", "{0}d"}, {"hour", "{0}h"}, {"minute", "{0}m"}};
    }
    void TearDown() override { TextManager::textData.clear(); }
};

TEST_F(TimeTextTest, TimeTexts) {
    struct Case {
        const char* what;
        std::string actual, expected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a swapped or dropped part shows.
    // Minutes run past 59 where no hours are shown, so 6000 gives 100:00. From one day on, the day
    // form drops the seconds: 86399 gives 23:59:59 but 90061 gives "1d 01:01". Amounts keep the
    // largest unit and round down, so 3599 is 59m.
    const Case cases[] = {
        {"59", TimeText::GetTimeString(59), "00:59"},
        {"3600", TimeText::GetTimeString(3600), "60:00"},
        {"6000", TimeText::GetTimeString(6000), "100:00"},
        {"overdue", TimeText::GetTimeString(-65), "00:00"},
        {"int64", TimeText::GetTimeString(int64_t{61}), "01:01"},
        {"hours", TimeText::GetTimeHourString(90061), "25:01:01"},
        {"hours overdue", TimeText::GetTimeHourString(-1), "00:00:00"},
        {"below a day", TimeText::GetTimeDayString(86399), "23:59:59"},
        {"a day", TimeText::GetTimeDayString(90061), "1d 01:01"},
        {"day with seconds", TimeText::GetTimeDaySecString(90061), "1d 01:01:01"},
        {"day overdue", TimeText::GetTimeDaySecString(-90061), "00:00:00"},
        {"minutes", TimeText::GetTimeAmount(3599), "59m"},
        {"an hour", TimeText::GetTimeAmount(3600), "1h"},
        {"a day amount", TimeText::GetTimeAmount(86400), "1d"},
        {"fraction", TimeText::GetTimeString(61.5f), "01:02.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST_F(TimeTextTest, UnitTextMissingFromTableShowsKey) {
    TextManager::textData.clear();
    // The lookup returns the key "day", which has no placeholder, so the number of days is lost
    // but the time remains.
    EXPECT_EQ(TimeText::GetTimeDayString(90061), "day 01:01");
}

}  // namespace
}  // namespace vosk
