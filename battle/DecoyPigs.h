/// The decoy pigs skill: each use lets `num` pigs loose on the battlefield, one every `delay`
/// seconds, to draw the zombies; pigs gather over uses until the battle ends (Init). Every pig
/// of a battle has an id of its own, so target maps that file units by id keep each one.
#pragma once
#include <optional>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "units/Character.h"

namespace vosk {

class DecoyPigs : public engine::Component {
public:
    // Settings.
    int num = 3;
    float delay = 0.3f;
    engine::Rect spawnArea;
    engine::Rect patrolArea;

    std::vector<engine::Ref<Character>> pigs;
    ObjectPooler<Character> pigPooler{"Prefabs/Battle/Character/"};
    /// The record of the pigs of the last use.
    std::optional<Character::Data> pigData;

    /// One use of the skill.
    virtual void GoPigs();
    /// Clears the field: the pigs still out go back to the pool silently.
    virtual void Init();

private:
    engine::Routine Spawn();
    int nextId_ = 0;
};

}  // namespace vosk
