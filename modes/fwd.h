/// The arena and explore modes' classes by name, for headers that only point at them or pass
/// them on.
#pragma once

namespace vosk {

class ArenaManager;
struct ArenaRankRewardData;
struct ExploreCheckPoint;
class ExploreManager;
class ExploreZombieManager;
struct ExplorePointItem;
struct PlayerArenaData;

}  // namespace vosk
