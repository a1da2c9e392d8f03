/// The battle's classes by name, for headers that only point at them or pass them on.
#pragma once

namespace vosk {

class BattleManager;
class DeployManager;
class DragItemEventListener;
class Effect;
class FieldItem;
class HitEffect;
struct Obstacle;
class ObstacleManager;
class ZombieManager;

}  // namespace vosk
