// The game's switches as units read them: with no game each read answers as a unit does with no
// manager; with the game manager's rules installed each read follows the manager (and the
// tutorial's flag); the rules go with the manager.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Prefs.h"
#include "units/UnitFixture.h"
#include "units/UnitRules.h"

namespace vosk::test {
namespace {

// Default stream formatting drops trailing zeros, so 0.7f reads "0.7" and 1.0f reads "1", as the
// expected strings in the table have it.
std::string Text(const engine::Color& c) {
    std::ostringstream o;
    o << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a;
    return o.str();
}

/// One read: what the world holds (the manager is null without a game), what the unit reads,
/// and what it gets without and with the game.
struct ReadCase {
    // Also serves as the test's name suffix, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Runs before the read in both tests and gets null in the one without a game, so each row that
    // touches the manager checks it first.
    std::function<void(GameManager*)> arrange;
    std::function<std::string(GameManager*)> read;
    std::string noGame;
    std::string game;
};
// Lets a failing test print the row's name instead of its raw bytes.
std::ostream& operator<<(std::ostream& o, const ReadCase& c) {
    return o << c.name;
}

// Looked up anew at each read, because the table is built before a test has installed its rules.
UnitRules& Rules() {
    return UnitRules::Current();
}

// Each row serves two tests, one without and one with a manager. Where a row sets values, they
// differ from the built-in answers, so a read that missed the manager would show up.
const ReadCase kReads[] = {
    {"TheTargetSceneIsTheManagersElseTheShownOne", [](GameManager*) {},
     [](GameManager*) { return std::to_string(static_cast<int>(Rules().TargetScene())); },
     /*the loaded explore scene*/ "2", /*the manager's, before any change: the title*/ "0"},
    {"CheatsAreTheManagersSwitches",
     [](GameManager* gm) {
         // Only one switch is set; the other is read as well to show that it stays off, which
         // gives "1 0".
         if (gm) gm->currentCheats = {Cheat::Type::HP_BUFF};
     },
     [](GameManager*) {
         return std::to_string(Rules().IsCheat(Cheat::Type::HP_BUFF)) + " " +
                std::to_string(Rules().IsCheat(Cheat::Type::ATK_BUFF));
     },
     "0 0", "1 0"},
    {"TheTutorialFlagIsTheTutorialManagers",
     [](GameManager*) {
         // Made in both tests. The "0" without a game therefore shows that the built-in rules do
         // not look at the tutorial manager even when one exists.
         engine::GameObject::Create("TutorialManager")
             ->AddComponent<TutorialManager>()
             ->isTutorial = true;
     },
     [](GameManager*) { return std::to_string(Rules().IsTutorial()); }, "0", "1"},
    {"CoinsDropAtTheManagersRate",
     [](GameManager* gm) {
         // At 100 a drop is expected on every ask, so the answer can be compared with a fixed
         // string.
         if (gm) gm->promotions().currentCoinDropRate = 100;
     },
     [](GameManager*) { return std::to_string(Rules().IsCoinDrop()); }, "0", "1"},
    {"PickedCoinsGoToTheWallet",
     [](GameManager* gm) {
         if (gm) gm->SetPlayerData(std::make_shared<PlayerData>());
     },
     [](GameManager* gm) {
         const int before = gm ? gm->GetPlayerData()->coin : 0;
         // Charged in a statement of its own: inside the expression below, the coins could be read
         // before the charge. The gain is a difference, so the starting balance does not matter.
         const bool charged = Rules().ChargeCoin(5);
         return std::to_string(charged) + " " +
                (gm ? std::to_string(gm->GetPlayerData()->coin - before) : std::string("-"));
     },
     /*charged, coins gained*/ "0 -", "1 5"},
    {"TheCriticalColourIsTheManagers",
     [](GameManager* gm) {
         if (gm) gm->criColor = engine::Color{0, 0.5f, 1, 1};
     },
     [](GameManager*) { return Text(Rules().CriColor()); }, "0.7 0 0 1", "0 0.5 1 1"},
    {"TheArenaBuffsAreTheManagers",
     [](GameManager* gm) {
         if (gm) {
             gm->arenaCharacterBuffATK = 1.5f;
             gm->arenaCharacterBuffHP = 3;
         }
     },
     [](GameManager*) {
         const UnitRules::ArenaBuff b = Rules().ArenaCharacterBuff();
         std::ostringstream o;
         o << b.atk << ' ' << b.hp;
         return o.str();
     },
     "1 2", "1.5 3"},
    {"TheExploreHitSettingsAreTheManagersElseTheCollidersOwn",
     [](GameManager* gm) {
         if (gm) {
             gm->exploreHitLayerMask = 5;
             gm->exploreHitCount = 3;
         }
     },
     [](GameManager*) {
         // The result is empty without a game, which tells the caller to keep the collider's own
         // mask and count.
         const auto hit = Rules().ExploreHitSettings();
         return hit ? std::to_string(hit->layerMask) + " " + std::to_string(hit->count)
                    : std::string("none");
     },
     "none", "5 3"},
};

class UnitRulesRead : public UnitTest, public ::testing::WithParamInterface<ReadCase> {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        // The explore scene gives the target scene row its "2" when no manager answers.
        SetScene(2);
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("vosk-rules-data-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The variable has to be set before the preferences are reopened, so that they use this
        // process's own folder.
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        engine::Prefs::Reopen();
    }
    void TearDown() override {
        // The manager goes first, while the preferences are still open. The base tear-down comes
        // last, so errors logged during the clean-up still fail the test.
        if (gm_) engine::DestroyImmediate(gm_->gameObject());
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir_);
        UnitTest::TearDown();
    }
    // The object is inactive while the component is added, so the manager starts up at the second
    // SetActive. The pointer is kept for TearDown to destroy it.
    GameManager* MakeGM() {
        auto* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);
        gm_ = go->AddComponent<GameManager>();
        go->SetActive(true);
        return gm_;
    }

    GameManager* gm_ = nullptr;

private:
    std::filesystem::path dir_;
};

TEST_P(UnitRulesRead, WithoutTheGameItIsTheDefault) {
    const ReadCase& c = GetParam();
    c.arrange(nullptr);
    // Rules left behind by an earlier test would answer in place of the defaults, so the test
    // stops here if there are some.
    ASSERT_EQ(UnitRules::Installed(), nullptr);
    EXPECT_EQ(c.read(nullptr), c.noGame);
}

TEST_P(UnitRulesRead, WithTheGameManagerItFollowsTheGame) {
    const ReadCase& c = GetParam();
    // Comes before the arranging, which writes into the manager and so needs its start-up done.
    GameManager* gm = MakeGM();
    ASSERT_NE(UnitRules::Installed(), nullptr) << "the manager's start-up installs its rules";
    c.arrange(gm);
    EXPECT_EQ(c.read(gm), c.game);
}

// Eight rows and two tests make sixteen tests.
INSTANTIATE_TEST_SUITE_P(Reads, UnitRulesRead, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& i) {
                             return std::string(i.param.name);
                         });

// A second set of rules taken away leaves the ones installed since.
TEST(UnitRulesInstall, TakingAwayRulesNoLongerInstalledLeavesTheCurrentOnes) {
    // Both sets are locals, so neither may stay installed when the test returns. Installing keeps
    // no stack: once second is taken away, first does not come back and the built-in rules answer.
    UnitRules first, second;
    UnitRules::Install(&first);
    UnitRules::Install(&second);
    UnitRules::Uninstall(&first);
    EXPECT_EQ(UnitRules::Installed(), &second);
    EXPECT_EQ(&UnitRules::Current(), &second);
    UnitRules::Uninstall(&second);
    EXPECT_EQ(UnitRules::Installed(), nullptr);
    EXPECT_NE(&UnitRules::Current(), &second) << "the built-in rules answer again";
}

}  // namespace
}  // namespace vosk::test
