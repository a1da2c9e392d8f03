/*
 * Builds arena records from two sources: the local player's buildings, roster and signed-in user,
 * or one ArenaModelData row for a bot. Both ways fill characterDatas by cell key and leave each
 * survivor's figures to CharacterManager. The player path passes only a cell and a kind, while the
 * bot path also passes the level from its row.
 */
#include "modes/PlayerArenaData.h"

#include "game/CharacterManager.h"
#include "game/PlayerData.h"
#include "services/CloudManager.h"

namespace vosk {

PlayerArenaData::PlayerArenaData(const PlayerData& player) {
    if (auto hq = player.buildingDatas.find(1); hq != player.buildingDatas.end())
        level = hq->second.level;
    static const char* const kCells[] = {"0_0", "1_0", "2_0", "3_0", "4_0"};
    CharacterManager* roster = CharacterManager::Instance();
    // Row i pairs with kind 101 + i, so i = 2 puts 103 into "2_0".
    for (int i = 0; i < 5; ++i)
        characterDatas[kCells[i]] = roster->GetCharacterArenaData(kCells[i], 101 + i);
    if (CloudManager::HasInstance())
        if (const auto& user = CloudManager::Instance()->user()) {
            id = user->id;
            nickName = user->displayName;
        }
}

PlayerArenaData::PlayerArenaData(const ArenaModelData& bot)
    : id("bot_" + std::to_string(bot.rank)), rank(bot.rank), level(bot.level), nickName(bot.name) {
    const std::pair<const std::string*, std::pair<int, int>> cells[] = {
        {&bot.characterPosition1, {bot.characterId1, bot.characterLevel1}},
        {&bot.characterPosition2, {bot.characterId2, bot.characterLevel2}},
        {&bot.characterPosition3, {bot.characterId3, bot.characterLevel3}},
        {&bot.characterPosition4, {bot.characterId4, bot.characterLevel4}},
        {&bot.characterPosition5, {bot.characterId5, bot.characterLevel5}},
        {&bot.characterPosition6, {bot.characterId6, bot.characterLevel6}},
        {&bot.characterPosition7, {bot.characterId7, bot.characterLevel7}},
    };
    CharacterManager* roster = CharacterManager::Instance();
    for (int n = 0; n < 7; ++n) {
        const auto& [key, kind] = cells[n];
        // Index 5 is the sixth cell: with characterId6 at 0 it is skipped, whereas a 0 in the
        // first five still goes to the roster.
        if (n >= 5 && kind.first <= 0) continue;
        characterDatas[*key] = roster->GetCharacterArenaData(*key, kind.first, kind.second);
    }
}

}  // namespace vosk
