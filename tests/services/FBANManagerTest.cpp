// Every analytics event against its table: the event name, the parameter names in order with
// their types, and the values that are easy to get wrong (flags, enumeration names, shop ids,
// the integer-or-text keys); and the JSON line the log file keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/EconomyFixture.h"
#include "services/FBANManager.h"

using namespace vosk;
using namespace vosk::test;

namespace {

// One captured call: the event name with a copy of its parameters in the order they were passed,
// because the tests compare that order too.
struct Recorded {
    std::string name;
    std::vector<AnalyticsParameter> params;
};

// Takes the place of the real analytics service and only appends. Events pile up until a test
// clears them, so a test either clears before it counts or reads back() for the latest one.
class Recorder : public AnalyticsService {
public:
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
        events.push_back({name, p});
    }
    // Adding an event can move the vector's storage, so a reference obtained through Param must
    // not be kept across another call on the manager.
    std::vector<Recorded> events;
};

/// "name:t,name:i" of a parameter list.
std::string Shape(const std::vector<AnalyticsParameter>& params) {
    std::string s;
    for (const AnalyticsParameter& p : params) {
        // The comma goes in front of each entry but the first, so an empty list gives an empty
        // string and no comma trails.
        if (!s.empty()) s += ",";
        // The tag follows the alternative the variant holds, not how the value looks: the text "5"
        // gives t and the number 5 gives i. What is neither text nor int64_t becomes d. A wave "7"
        // followed by a battle_time 33 gives "wave:t,battle_time:i".
        s += p.name + ":" +
             (std::holds_alternative<std::string>(p.value) ? "t"
              : std::holds_alternative<int64_t>(p.value)   ? "i"
                                                           : "d");
    }
    return s;
}

// Puts a recorder behind the manager on top of the economy fixture, so each call made through fb,
// or through the game itself, can be read back from recorder->events.
class FBANManagerTest : public EconomyTest {
protected:
    void SetUp() override {
        // The base fixture has to be ready before the player record is changed below.
        EconomyTest::SetUp();
        FBANManager::SetService(recorder);
        fb = FBANManager::Instance();
        // The table test expects exactly 1234 in player_coin, so the two numbers must change
        // together.
        player().coin = 1234;
        player().currentWaves = 7;
    }
    void TearDown() override {
        // The service was handed over through a static call and would outlive this fixture. It is
        // cleared before the base tears down, so that later tests do not send into this recorder.
        FBANManager::SetService(nullptr);
        EconomyTest::TearDown();
    }
    // Returns the first parameter of that name as a reference into the event passed in. A missing
    // name is recorded as a test failure, and the caller still gets a valid object to read.
    const AnalyticsParameter& Param(const Recorded& e, const std::string& name) {
        for (const AnalyticsParameter& p : e.params)
            if (p.name == name) return p;
        // Static because a reference to it is returned, which must stay valid after the function
        // ends.
        static AnalyticsParameter none;
        // ADD_FAILURE lets the function go on to its return. A fatal ASSERT would not compile
        // here, as it needs a function returning void.
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FBANManager* fb = nullptr;
};

// Runs a table of calls, each with the one event it must send. The shape string checks names,
// order and types in a single comparison, so adding, dropping or reordering a parameter fails the
// row.
TEST_F(FBANManagerTest, EveryEventHasItsNameAndItsParametersInOrderWithTheirTypes) {
    SetBuilding(Building::Type::FARM, 3);
    // The lambdas hold farm by reference and run only in the loop further down, so the building
    // behind it must stay in place until the last row is done.
    const Building::Data& farm = View(Building::Type::FARM);
    ShopItem::Data shop;
    shop.type = ShopItem::Type::COIN;
    shop.amount = 50;
    using IT = Character::ItemType;
    // The common tail of most rows. The Building, Produce and RemoveProduce rows spell out
    // play_time themselves because they carry no player_coin.
    const std::string pc = "play_time:i,player_coin:i";
    const std::string deploy = "character_count:i,turret_count:i,obstacle_count:i";
    const std::string dead = "dead_character_count:i,dead_turret_count:i,dead_obstacle_count:i";
    // The shape is a std::string and not a literal pointer, because many rows join it from the
    // shared pieces above at run time.
    struct Case {
        std::function<void()> call;
        const char* event;
        std::string shape;
    };
    // Some differences between rows are deliberate expectations and must not be evened out: level
    // is text in Produce but an integer in RemoveProduce, and character_id is text in
    // StartExplore's neighbour CharacterLevelup but an integer in BattleHealCharacter. Key
    // spellings such as characterCount, exploreTime and mechanicId are compared letter by letter.
    const Case cases[] = {
        {[&] { fb->Build(farm); }, "Building", "building_type:t,level:t,play_time:i"},
        {[&] { fb->Produce(farm); }, "Produce", "building_type:t,level:t,play_time:i,resource:i"},
        {[&] { fb->Produce(farm, 101); }, "Produce",
         "building_type:t,level:t,character_id:t,play_time:i,resource:i"},
        {[&] { fb->RemoveProduce(farm); }, "RemoveProduce",
         "building_type:t,level:i,play_time:i,resource:i"},
        {[&] { fb->RemoveProduce(farm, 101); }, "RemoveProduce",
         "building_type:t,level:i,character_id:i,play_time:i,resource:i"},
        {[&] { fb->BuyShopItem(shop); }, "BuyShopItem",
         "type:t,character_item_type:t,skill_type:t,item_id:t," + pc},
        {[&] { fb->StartBattle(); }, "StartBattle", "wave:t," + deploy + "," + pc},
        {[&] { fb->EndBattle(7, false, 2, 3, 95, 40); }, "EndBattle",
         "wave:t,clear:t,heal_count:i,skill_count:i," + deploy + "," + dead +
             ",battle_time:i,get_coin:i," + pc},
        {[&] { fb->RepairDeploy(7, true); }, "RepairDeploy",
         "wave:t,clear:t," + deploy + "," + dead + "," + pc},
        {[&] { fb->StartExplore(3, 101, 4); }, "StartExplore",
         "explore_id:t,leader:t,characterCount:i," + pc},
        {[&] { fb->EndExplore(3, true, 101, 4, 1, 2, 5, 60, 120); }, "EndExplore",
         "explore_id:t,clear:t,leader:t,character:i,dead_character:i,heal:i,get_item_count:i,"
         "get_coin:i,exploreTime:i," +
             pc},
        {[&] { fb->CharacterLevelup(101, 4, 1, 2, 3); }, "CharacterLevelup",
         "character_id:t,character_level:t,atk_level:t,hp_level:t,cri_level:t," + pc},
        {[&] { fb->ProduceMechanic(12); }, "ProduceMechanic", "mechanicId:t," + pc},
        {[&] { fb->SellCharacterItem(IT::ATK, 2); }, "SellCharacterItem",
         "item_type:t,item_level:t," + pc},
        {[&] { fb->SellMechanic(12, 0.5f); }, "SellMechanic", "mechanic_id:t,mechanic_hp:d," + pc},
        {[&] { fb->CraftItem(IT::ATK, 1, IT::HP, 1, IT::CRI, 2, IT::HP, 2); }, "CraftItem",
         "item_type1:t,item_level1:t,item_type2:t,item_level2:t,item_type3:t,item_level3:t,"
         "result_type:t,result_level:t," +
             pc},
        {[&] { fb->Skill(7, SkillType::PIG, 33); }, "Skill",
         "wave:t,skill_type:t,battle_time:i," + pc},
        {[&] { fb->BattleHealCharacter(7, 101, 0.25f, 33); }, "BattleHealCharacter",
         "wave:t,character_id:i,character_hp:d,battle_time:i," + pc},
        {[&] { fb->BattleRepairMechanic(7, 12, 0.25f, 33); }, "BattleRepairMechanic",
         "wave:t,mechanic_id:t,mechanic_hp:d,battle_time:i," + pc},
        {[&] { fb->ExploreHealCharacter(3, 101, 0.25f, 33); }, "ExploreHealCharacter",
         "explore_id:t,character_id:t,character_hp:d,explore_time:i," + pc},
        {[&] { fb->HospitalHealCharacter(101, 0.5f); }, "HospitalHealCharacter",
         "character_id:t,character_hp:d," + pc},
        {[&] { fb->HPHealCharacter(101, 0.5f); }, "HPHealCharacter",
         "character_id:t,character_hp:d," + pc},
        {[&] { fb->CoinCompleteBuild(farm, 90, 12); }, "CoinCompleteBuild",
         "building_type:t,building_level:t,remain_time:i,complete_coin:i," + pc},
        {[&] { fb->CoinCompleteProduce(farm, 12, 90, 12); }, "CoinCompleteProduce",
         "building_type:t,building_level:t,mechanic_id:t,remain_time:i,complete_coin:i," + pc},
        {[&] { fb->AdvertiseFastBuilding(farm, 90); }, "AdvertiseFastBuilding",
         "building_type:t,building_level:t,remain:i," + pc},
        {[&] { fb->AdvertiseFastProduce(farm, 12, 90); }, "AdvertiseFastProduce",
         "building_type:t,building_level:t,mechanic_id:t,remain:i," + pc},
        {[&] { fb->BoostingRewardVideo(2); }, "BoostingRewardVideo", "count:t," + pc},
        {[&] { fb->CoinRewardVideo(3); }, "CoinRewardVideo", "count:t," + pc},
        {[&] { fb->DailyReward(4); }, "DailyReward", "day:t," + pc},
        {[&] { fb->StageSelect(5); }, "StageSelect", "day:t," + pc},
        {[&] { fb->BuildingBooster(300, 2); }, "BuildingBooster", "time:t,amount:i," + pc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Without this the size check below would also count the events of earlier rows.
        recorder->events.clear();
        c.call();
        // Fatal, because the next lines index events[0]. It also ends the whole table at the first
        // row that sends no event or several.
        ASSERT_EQ(recorder->events.size(), 1u) << "one event per operation";
        EXPECT_EQ(recorder->events[0].name, c.event);
        EXPECT_EQ(Shape(recorder->events[0].params), c.shape);
        // Loops instead of calling Param, which would record a failure for the rows that have no
        // player_coin.
        for (const AnalyticsParameter& p : recorder->events[0].params)
            if (p.name == "player_coin") {
                EXPECT_EQ(std::get<int64_t>(p.value), 1234);
            }
    }
}

TEST_F(FBANManagerTest, FlagsEnumerationsAndNumbersAreSentAsTheirTexts) {
    SetBuilding(Building::Type::FARM, 3);
    // Reads from the latest event, so the checks for a call must come before the next call.
    // std::get throws when the parameter is not text, which makes each use a type check as well.
    auto text = [&](const std::string& name) {
        return std::get<std::string>(Param(recorder->events.back(), name).value);
    };
    fb->Build(View(Building::Type::FARM));
    EXPECT_EQ(text("building_type"), "FARM");
    EXPECT_EQ(text("level"), "3");
    fb->EndBattle(7, false, 0, 0, 10, 0);
    // The flag is sent as a capitalised word, "False" or "True", and not as 0 and 1 or in lower
    // case.
    EXPECT_EQ(text("clear"), "False");
    EXPECT_EQ(text("wave"), "7");
    fb->RepairDeploy(7, true);
    EXPECT_EQ(text("clear"), "True");
    fb->Skill(7, static_cast<SkillType>(42), 1);
    EXPECT_EQ(text("skill_type"), "42") << "a value that names no member is its number";
    fb->SellMechanic(12, 0.25f);
    // 0.25 has an exact binary form, so widening the float to double changes nothing and the
    // comparison holds.
    EXPECT_DOUBLE_EQ(std::get<double>(Param(recorder->events.back(), "mechanic_hp").value), 0.25);
}

TEST_F(FBANManagerTest, TheShopItemIdFollowsTheRowType) {
    using T = ShopItem::Type;
    // Fills the fields an id might be built from, some with decoys. A RESOURCE row with id 1 must
    // give FOOD_200, so an id taken from resourceType would show up as IRON.
    auto row = [](T type, int id, int level, int amount) {
        ShopItem::Data d;
        d.type = type;
        d.id = id;
        d.itemLevel = level;
        d.amount = amount;
        d.itemType = Character::ItemType::CRI;  // never what the id names
        d.resourceType = Resource::Type::IRON;  // ditto
        d.skillType = SkillType::GROUND_FLAME;
        return d;
    };
    // Item rows join the type named by id with the level: id 2 at level 3 gives HP_3, and id 9,
    // which names no type, gives 9_1. COIN, REPAIR and RESOURCE append the amount, SKILL and BOOST
    // append nothing, and the last three types send an empty text.
    const std::vector<std::pair<ShopItem::Data, std::string>> cases = {
        {row(T::CHARACTER_ITEM, 2, 3, 1), "HP_3"}, {row(T::CHARACTER_ITEM, 9, 1, 1), "9_1"},
        {row(T::SKILL, 0, 0, 1), "GROUND_FLAME"},  {row(T::COIN, 0, 0, 500), "COIN_500"},
        {row(T::REPAIR, 8, 0, 3), "REPAIR_KIT_3"}, {row(T::RESOURCE, 1, 0, 200), "FOOD_200"},
        {row(T::BOOST, 0, 0, 1), "BOOST"},         {row(T::BUILDING_BOOSTER, 1, 0, 1), ""},
        {row(T::CHARACTER, 101, 0, 1), ""},        {row(T::NONE, 1, 0, 1), ""},
    };
    for (const auto& [data, id] : cases) {
        SCOPED_TRACE(id);
        fb->BuyShopItem(data);
        // An empty id must still be sent as a parameter, since Param records a failure when
        // item_id is absent.
        EXPECT_EQ(std::get<std::string>(Param(recorder->events.back(), "item_id").value), id);
    }
}

TEST_F(FBANManagerTest, AShopPurchaseIsReportedOnceItsCoinsAreSpentAndARefusedOneNot) {
    ShopItem::Data d;
    d.type = ShopItem::Type::CHARACTER_ITEM;
    d.itemType = Character::ItemType::ATK;
    d.itemLevel = 1;
    d.amount = 1;
    gm->survivors().itemBuyCosts = {0, 100};
    // The price is asked for and not typed in, so the two balances below stay on either side of it
    // if the cost rule changes.
    const int cost = d.GetCost();
    ASSERT_GT(cost, 0);
    // One coin short is the tightest refusal.
    player().coin = cost - 1;
    gm->BuyShopItem(d);
    EXPECT_TRUE(recorder->events.empty()) << "short of coins: nothing bought, nothing sent";
    player().coin = cost + 5;
    gm->BuyShopItem(d);
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].name, "BuyShopItem");
    // The purchase started with cost + 5 coins, so 5 shows that the event is sent after the price
    // is taken off.
    EXPECT_EQ(std::get<int64_t>(Param(recorder->events[0], "player_coin").value), 5);
}

TEST(AnalyticsLogFileTest, EachEventIsOneJsonLineThatKeepsTheTypes) {
    // The process id keeps test runs that go on side by side out of each other's file, and the
    // removal that follows drops a leftover that would upset the line count.
    std::string path = ::testing::TempDir() + "/analytics-" + std::to_string(::getpid()) + ".jsonl";
    std::remove(path.c_str());
    {
        // The inner block destroys the log before the file is read, so nothing can still be
        // waiting in its buffer.
        AnalyticsLogFile log(path);
        log.LogEvent("A", {{"t", std::string("5")}, {"i", int64_t{5}}, {"d", 0.5}});
        // Covers three things at once: quotes, a line break that must be escaped to stay on one
        // line, and an empty parameter list.
        log.LogEvent("B \"quoted\"\n", {});
    }
    std::ifstream in(path);
    std::string first, second, third;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_FALSE(std::getline(in, third)) << "a line break in a name stays inside its line";
    auto a = nlohmann::json::parse(first);
    EXPECT_EQ(a["event"], "A");
    // The parameters are an array of name, tag and value, which keeps their order and tells the
    // text "5" from the number 5. The tags are the letters Shape uses.
    EXPECT_EQ(a["params"], nlohmann::json::parse(R"([["t","t","5"],["i","i",5],["d","d",0.5]])"));
    EXPECT_EQ(nlohmann::json::parse(second)["event"], "B \"quoted\"\n");
    std::remove(path.c_str());
}

}  // namespace
