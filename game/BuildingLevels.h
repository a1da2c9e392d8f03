// The level rows of a building type in the design tables. The warehouse's rows are of their own
// kind (storage), so it has no table here.
#pragma once

#include <vector>

#include "game/GameData.h"

namespace vosk {

inline const std::vector<Building::LevelData>* BuildingLevelTable(const GameData& design,
                                                                  Building::Type type) {
    switch (type) {
        case Building::Type::HQ:
            return &design.levelDataHQ;
        case Building::Type::FARM:
            return &design.levelDataFARM;
        case Building::Type::MINE:
            return &design.levelDataMINE;
        case Building::Type::SAWMILL:
            return &design.levelDataSAWMILL;
        case Building::Type::HOSPITAL:
            return &design.levelDataHOSPITAL;
        case Building::Type::FACTORY:
            return &design.levelDataFACTORY;
        default:
            return nullptr;
    }
}

}  // namespace vosk
