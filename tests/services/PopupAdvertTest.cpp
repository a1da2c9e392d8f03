// The built-in network's advert overlay from its real template: it finishes after its five
// seconds, a skip ends it early, and either way its listener hears exactly one outcome.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Text.h"
#include "services/AdNetworks.h"
#include "services/PopupAdvert.h"
#include "ui/PopupFixture.h"

namespace vosk {
namespace {

// Counts starts and keeps every outcome in order, so a second report for one advert would show up
// as an extra entry.
struct Listener : PlacementAdListener {
    void OnAdsReady(const std::string&) override {}
    void OnAdsDidStart(const std::string&) override { ++started; }
    void OnAdsError(const std::string&) override {}
    void OnAdsDidFinish(const std::string&, ShowResult r) override { results.push_back(r); }
    int started = 0;
    std::vector<ShowResult> results;
};

class PopupAdvertTest : public RealPopups {
protected:
    void SetUp() override {
        RealPopups::SetUp();
        network.SetListener(&listener);
    }
    LocalPlacementNetwork network;
    Listener listener;
};

TEST_F(PopupAdvertTest, TheOverlayFinishesAfterItsFiveSeconds) {
    network.Show("rewardedVideo");
    EXPECT_EQ(listener.started, 1);
    auto* overlay = dynamic_cast<PopupAdvert*>(manager->GetCurrentPopup());
    ASSERT_NE(overlay, nullptr);
    // Half a second of the five remains and the text reads 1, so the count is rounded up.
    Run(4.5f);
    EXPECT_TRUE(listener.results.empty());
    EXPECT_EQ(overlay->countText->text(), "1");
    Run(1.f);
    EXPECT_EQ(listener.results, std::vector<ShowResult>{ShowResult::Finished});
    // Gives the overlay time to close, and shows that closing adds no second outcome.
    Run(1.f);
    EXPECT_FALSE(manager->HasPopup());
    EXPECT_EQ(listener.results.size(), 1u);
}

TEST_F(PopupAdvertTest, ASkipOrTheBackKeyEndsItSkippedOnce) {
    network.Show("rewardedVideo");
    auto* overlay = dynamic_cast<PopupAdvert*>(manager->GetCurrentPopup());
    ASSERT_NE(overlay, nullptr);
    Run(1.f);
    overlay->ClickSkip();
    // The repeated click must not report again.
    overlay->ClickSkip();
    // Runs past the full five seconds, so a countdown still going after the skip would show up as
    // a Finished entry.
    Run(6.f);
    EXPECT_EQ(listener.results, std::vector<ShowResult>{ShowResult::Skipped});

    network.Show("rewardedVideo");
    Run(0.5f);
    manager->ClosePopup();  // the back key
    Run(6.f);
    // The list carries over from the first advert: one entry from the skip and one from the back
    // key.
    EXPECT_EQ(listener.results,
              (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Skipped}));
}

}  // namespace
}  // namespace vosk
