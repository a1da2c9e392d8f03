/// A check point of an explore map, and the kinds and rolled content of check points and drop
/// rows. The leader takes it by standing inside for its duration; it then yields its loot into
/// the run, frees a survivor who joins the crew, springs a trap or turns out empty.
#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace vosk {

struct Character;
class Indicator;

class ExploreCheckPoint : public engine::Component {
public:
    enum class Type {
        NONE = 0,
        CHARACTER = 1,
        CHARACTER_ITEM = 2,
        COIN = 3,
        TRAP = 4,
        RESOURCE = 5
    };

    struct Data {
        int id = 0;
        Type type = Type::NONE;
        int targetCharacterId = 0;
        std::string targetItemId;
        int amount = 0;
        float getDuration = 5;  // seconds the leader stays to take it
    };

    /// Takes its "check_point" marker from the display when it has none.
    void Start() override;
    void SetData(const Data& content);
    engine::Routine CheckGetItem();
    void GetItem();
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    Data data;
    int id = 0;
    float getDuration = 5;
    engine::Ref<engine::GameObject> boxObj;
    engine::Ref<Character> targetCharacter;
    bool isGet = false;
    bool onEnter = false;
    engine::Ref<Character> colliderCharacter;
    engine::Ref<Indicator> indicator;

private:
    /// The picture over the taken check point.
    void ShowPicture(std::shared_ptr<const engine::Sprite> sprite);

    engine::Coroutine checking_;
};

}  // namespace vosk
