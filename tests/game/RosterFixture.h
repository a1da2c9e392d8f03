// The roster's town: the economy fixture's game manager and buildings, eight survivor kinds and
// recording stand-ins for the deploy grid, the quest service and analytics.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DeployManager.h"
#include "game/CharacterManager.h"
#include "game/EconomyFixture.h"
#include "game/QuestManager.h"
#include "services/FBANManager.h"

namespace vosk::test {

struct RecDeploy : DeployManager {
    bool IsDeployCharacter(int id) override {
        return std::find(onGrid.begin(), onGrid.end(), id) != onGrid.end();
    }
    void CharacterReplace(const Character::Data& d) override { replaced.push_back(d.id); }
    std::vector<int> onGrid, replaced;
};
struct RecQuestReports : QuestManager {
    void CheckDailyQuest(Quest::Type type, int target, int step) override {
        daily.push_back(std::to_string(int(type)) + "/" + std::to_string(target) + "/" +
                        std::to_string(step));
    }
    std::vector<std::string> daily;
};
struct RecAnalytics : FBANManager {
    void CharacterLevelup(int id, int level, int atk, int hp, int cri) override {
        levelups.push_back({id, level, atk, hp, cri});
    }
    std::vector<std::vector<int>> levelups;
};
/// Notes what the level-up would show.
struct ShownRoster : CharacterManager {
    void ShowLevelup(const Character::StatData& before, const Character::Data& after) override {
        shown.push_back({before, after});
    }
    struct Shown {
        Character::StatData before;
        Character::Data after;
    };
    std::vector<Shown> shown;
};

/// A survivor kind: damage 20 + id mod 10, hp 100, cri 5; damage rate 0.1, hp rate 0.15.
inline Character::ModelData Kind(int id) {
    Character::ModelData m;
    m.id = id;
    m.name = "character_name_" + std::to_string(id);
    m.path = "survivor_" + std::to_string(id);
    m.damage = 20 + id % 10;
    m.hp = 100;
    m.cri = 5;
    m.damageLevelRate = 0.1f;
    m.hpLevelRate = 0.15f;
    return m;
}

class RosterTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        deploy = Replace<DeployManager, RecDeploy>();
        quests = Replace<QuestManager, RecQuestReports>();
        analytics = Replace<FBANManager, RecAnalytics>();
        roster = Replace<CharacterManager, ShownRoster>();
        for (int id = 101; id <= 108; ++id) design().characterDatas.push_back(Kind(id));
    }
    /// A recorder in place of the manager the set-up may have made already.
    template <class Manager, class T>
    T* Replace() {
        if (Manager::HasInstance()) engine::DestroyImmediate(Manager::Instance()->gameObject());
        T* made = engine::GameObject::Create(Manager::TypeName())->template AddComponent<T>();
        EXPECT_EQ(Manager::Instance(), made);
        return made;
    }
    /// Saves a survivor of kind `id` at `level` with `hp` hit points.
    Character::CurrentData& Save(int id, int level, int hp = 100) {
        Character::CurrentData& c = player().characterDatas[id];
        c = Character::CurrentData(Kind(id), level);
        c.currentHp = hp;
        return c;
    }
    void FeedRoster() { roster->SetData(design(), player()); }
    std::vector<int> Ids(const std::vector<Character::Data>& list) {
        std::vector<int> ids;
        for (const auto& d : list) ids.push_back(d.id);
        return ids;
    }

    RecDeploy* deploy = nullptr;
    RecQuestReports* quests = nullptr;
    RecAnalytics* analytics = nullptr;
    ShownRoster* roster = nullptr;
};

}  // namespace vosk::test
