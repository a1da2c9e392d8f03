// The player bar part on its own: the shortened amounts of the bar and the coin counter.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

TEST(ResourceNumTest, ShortensRoundingDown) {
    struct Case {
        int64_t num;
        const char* text;
    } cases[] = {{-5, "-5"},           {0, "0"},
                 {999, "999"},         {1000, "1K"},
                 {1005, "1K"},         {1130, "1.13K"},
                 {1234, "1.23K"},      {1500, "1.5K"},
                 {9999, "9.99K"},      {12345, "12.3K"},
                 {99999, "99.9K"},     {123456, "123K"},
                 {999999, "999K"},     {1000000, "1M"},
                 {1234567, "1.23M"},   {10100000, "10.1M"},
                 {12345678, "12.3M"},  {123456789, "123M"},
                 {2147483647, "2147M"}};
    for (const Case& c : cases) EXPECT_EQ(PlayerBar::GetResourceNum(c.num), c.text) << c.num;
}

// Every amount from 1,000 to 999,999: the text read back is never more than the amount and
// less than one step of its last digit below it.
TEST(ResourceNumTest, NeverShowsMoreThanThereIsNorAStepLess) {
    int wrong = 0;
    for (int64_t n = 1000; n < 1000000; ++n) {
        std::string text = PlayerBar::GetResourceNum(n);
        ASSERT_EQ(text.back(), 'K') << n;
        double shown = std::stod(text.substr(0, text.size() - 1)) * 1000;
        int64_t step = n < 10000 ? 10 : n < 100000 ? 100 : 1000;
        auto back = static_cast<int64_t>(shown + 0.5);
        if (back > n || n - back >= step) {
            if (++wrong < 5) ADD_FAILURE() << n << " -> " << text;
        }
    }
    EXPECT_EQ(wrong, 0);
}

class PlayerBarTest : public HudPartsTest {};

TEST_F(PlayerBarTest, TheCounterShowsCoinsWithThousandsSeparatorsAndAKindOffTheBarIsIgnored) {
    PlayerBar& bar = parts().bar;
    bar.coinText = Make<engine::Text>("Coin");
    bar.UpdateCoin(1234567);
    EXPECT_EQ(bar.coinText->text(), "1,234,567");
    EXPECT_EQ(bar.ResourceEntry(Resource::Type::FOOD), nullptr) << "no entries taken yet";
    bar.ResourceActiveBling(Resource::Type::FOOD, true);  // nothing to blink
}

}  // namespace
}  // namespace vosk::test
