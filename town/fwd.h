/// The town's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

struct Building;
class BuildingBoosterList;
class BuildingManager;
class BuildingObject;
struct ProductTimeList;
struct Resource;
class TownManager;

}  // namespace vosk
