/// Props of the explore maps besides check points: obstacles the leader clears by standing at
/// them, sprites that turn half transparent while the camera's target walks behind them, and
/// walls whose collision box follows their drawn size.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

class ExploreObstacleObject : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    engine::Routine CheckGetItem();
    void GetItem();

    float getDuration = 2;
    bool isGet = false;
    bool onEnter = false;
};

class SpriteRendererTransparency : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::SpriteRenderer> sprite;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool isTransparency = false;
};

class MapWallObject : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    float colliderHeight = 0;
};

}  // namespace vosk
