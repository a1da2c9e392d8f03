/*
 * Applies the lobby's clicks to a deployment record as a two-step choice: the first click, on an
 * empty cell or a survivor, is only remembered, and the second supplies the other half and writes
 * the entry. With no survivor held, a click on an occupied cell removes its entry instead. Count
 * is checked against the limits before the record changes, and a refusal leaves both the record
 * and the selection as they were.
 */
#include "modes/ArenaDeployEditor.h"

namespace vosk {

namespace {
std::string Key(int row, int column) {
    return std::to_string(row) + "_" + std::to_string(column);
}
}  // namespace

std::vector<Character::ArenaData> ArenaDeployEditor::Cells(const PlayerArenaData& record,
                                                           bool mirrored) {
    std::vector<Character::ArenaData> cells;
    cells.reserve(kRows * kColumns);
    for (int row = 0; row < kRows; ++row)
        for (int i = 0; i < kColumns; ++i) {
            // With 4 columns a mirrored row 0 asks for 0_3, 0_2, 0_1 and 0_0 in turn.
            std::string key = Key(row, mirrored ? kColumns - 1 - i : i);
            auto it = record.characterDatas.find(key);
            cells.push_back(it != record.characterDatas.end() ? it->second
                                                              : Character::ArenaData(key));
        }
    return cells;
}

int ArenaDeployEditor::Count(const PlayerArenaData& record) {
    int n = 0;
    for (const auto& [key, cell] : record.characterDatas)
        if (cell.id > 0) ++n;
    return n;
}

void ArenaDeployEditor::Clear() {
    currentSelectKey.clear();
    currentSelectCharacter = Character::Data{};
    selected_ = false;
}

void ArenaDeployEditor::Place(PlayerArenaData& record, const std::string& key,
                              const Character::Data& survivor) {
    // Frozen now: later level-ups do not change a placed survivor's stats.
    record.characterDatas[key] =
        Character::ArenaData(key, survivor.modelData, survivor.currentData);
}

ArenaDeployEditor::Outcome ArenaDeployEditor::ClickCell(PlayerArenaData& record,
                                                        const Character::ArenaData cell) {
    // Only an empty cell raises the count, so the limit is tested for that case alone: at 5 of 5
    // the survivor on an occupied cell can still be replaced.
    if (selected_) {
        if (cell.id == 0 && Count(record) >= characterMaxCount) return {Result::TooMany, cell.key};
        Place(record, cell.key, currentSelectCharacter);
        Clear();
        return {Result::Placed, cell.key};
    }
    if (cell.id == 0) {
        currentSelectKey = cell.key;
        return {Result::Selected, cell.key};
    }
    // At a minimum of 1 the last survivor cannot be removed.
    if (Count(record) <= characterMinCount) return {Result::TooFew, cell.key};
    record.characterDatas.erase(cell.key);
    Clear();
    return {Result::Removed, cell.key};
}

ArenaDeployEditor::Outcome ArenaDeployEditor::ClickSurvivor(PlayerArenaData& record,
                                                            const Character::Data& survivor) {
    if (currentSelectKey.empty()) {
        currentSelectCharacter = survivor;
        selected_ = true;
        return {Result::Selected, {}};
    }
    if (Count(record) >= characterMaxCount) return {Result::TooMany, currentSelectKey};
    // Copied first, because Clear empties currentSelectKey and the outcome still has to name the
    // cell.
    std::string key = currentSelectKey;
    Place(record, key, survivor);
    Clear();
    return {Result::Placed, key};
}

}  // namespace vosk
