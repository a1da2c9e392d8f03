/*
 * Changes the live player record, sale packages or switch list in memory, then has whatever was
 * built from them rebuilt. Roster changes go through RebuildRoster to the character manager, while
 * building and check-in changes run the scene flow's InitGameData. The all-unlock switch alone
 * holds state between two calls: the player's own roster is parked when it goes on and put back
 * when it goes off.
 */
#include "game/DevSwitches.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/SceneFlow.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

const char* DevSwitches::Name(Cheat::Type type) {
    switch (type) {
        case Cheat::Type::NONE:
            return "NONE";
        case Cheat::Type::EXPLORE:
            return "EXPLORE";
        case Cheat::Type::CHARACTER_ALL_UNLOCK:
            return "CHARACTER_ALL_UNLOCK";
        case Cheat::Type::TEST_BATTLE:
            return "TEST_BATTLE";
        case Cheat::Type::ALL_MECHANIC_CHARGE:
            return "ALL_MECHANIC_CHARGE";
        case Cheat::Type::MECHANIC_FREE:
            return "MECHANIC_FREE";
        case Cheat::Type::TEST_WAVE:
            return "TEST_WAVE";
        case Cheat::Type::HP_BUFF:
            return "HP_BUFF";
        case Cheat::Type::ATK_BUFF:
            return "ATK_BUFF";
    }
    // Reached only by a value outside the listed cases; with no default label, compilers can warn
    // when a new switch lacks its name.
    return "NONE";
}

bool DevSwitches::IsCheat(Cheat::Type type) const {
    return std::find(currentCheats.begin(), currentCheats.end(), type) != currentCheats.end();
}

void DevSwitches::ToggleCheat(Cheat::Type type) {
    const bool unlock = type == Cheat::Type::CHARACTER_ALL_UNLOCK;
    PlayerData* player = records_.playerData().get();
    if (IsCheat(type)) {
        PopupManager::Instance()->SimpleMessage(std::string("Cheat ") + Name(type) + " OFF");
        std::erase(currentCheats, type);
        if (unlock) {
            if (player) player->characterDatas = std::move(originCharacterData);
            originCharacterData.clear();
            // Lowered last, when the player's own roster is back in the record.
            records_.characterAllUnlock = false;
        }
    } else {
        PopupManager::Instance()->SimpleMessage(std::string("Cheat ") + Name(type) + " ON");
        currentCheats.push_back(type);
        if (unlock) {
            // The stand-in roster is never saved: the switch stops saving before it exists.
            records_.characterAllUnlock = true;
            if (player) {
                originCharacterData = player->characterDatas;
                std::map<int, Character::CurrentData> all;
                if (const GameData* design = records_.gameData().get())
                    for (const auto& model : design->characterDatas)
                        all[model.id] = Character::CurrentData(model, 1);
                player->characterDatas = std::move(all);
            }
        }
    }
    if (unlock) RebuildRoster();
}

void DevSwitches::CheatBuildingLevelup() {
    if (PlayerData* player = records_.playerData().get())
        for (auto& [id, building] : player->buildingDatas) building.level += 1;
    scenes_.InitGameData();
}

void DevSwitches::TestRewardDay() {
    PlayerData* player = records_.playerData().get();
    if (!player) return;
    // Counts back from the stored day, not from today, so two calls move the check-in back two
    // days.
    DateTime last = GameClock::GetDateTime(player->dailyCheckRewardLastDay);
    std::string dayBefore = GameClock::GetDayString(last.AddDays(-1));
    player->dailyCheckRewardLastDay = dayBefore;
    player->dailyCheckTotalRewardDay = dayBefore;
    scenes_.InitGameData();
}

void DevSwitches::TestCharacterUpgrade() {
    PlayerData* player = records_.playerData().get();
    if (!player) return;
    const GameData* design = records_.gameData().get();
    for (auto& [id, current] : player->characterDatas) {
        current.level += 1;
        current.levelItems.push_back({{Character::ItemType::ATK, 1},
                                      {Character::ItemType::HP, 1},
                                      {Character::ItemType::CRI, 1}});
        // Without the design tables the level and items still rise, but health stays as it was.
        if (!design) continue;
        for (const auto& model : design->characterDatas)
            if (model.id == current.id) {
                // Computed after the level and items have changed, since the stats are built from
                // this same record; any earlier and the health would miss the upgrade.
                current.currentHp = Character::Data(model, &current).statData.hp;
                break;
            }
    }
    RebuildRoster();
}

void DevSwitches::TestExpirePackage(const std::string& id) {
    for (SalePackageData& package : promotions_.packageDatas)
        if (package.id == id) package.Expire();
    // The package buttons count down from what they were given: they learn the new end.
    if (GameManager::HasInstance())
        if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get())
            hud->UpdatePackageList();
}

void DevSwitches::RebuildRoster() {
    GameData* design = records_.gameData().get();
    PlayerData* player = records_.playerData().get();
    // The manager is fed from both records, so with either one absent it keeps its present roster.
    if (design && player) CharacterManager::Instance()->SetData(*design, *player);
}

}  // namespace vosk
