/// The battle's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

class BattleManager;
class DeployManager;
class Effect;
struct Obstacle;
class ObstacleManager;

}  // namespace vosk
