// Units in a stepped runtime, made from the game's real unit templates (resources/Prefabs/
// Character) next to small test templates (tests/units/data: recording effects, weapons and
// pickups, and a recording walker). Both are read from one resource folder of links, made once
// per test process. Recording parts note what they are asked in enginetest::Events(), in order.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "battle/HitEffect.h"
#include "battle/ZombieManager.h"
#include "foundation/ObjectPooler.h"
#include "platform/Recorder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "units/Character.h"
#include "units/CharacterMove.h"
#include "units/CharacterPatrol.h"
#include "units/HPObject.h"
#include "units/Weapon.h"

namespace vosk::test {

using enginetest::Events;

/// The resource folder of the unit tests: the game's resources and tests/units/data together.
const std::string& UnitResourceRoot();

struct RecordingEffect : HitEffect {
    void Init(engine::Vector3 at, engine::Vector3 to, EffectCompleteAction action) override {
        Events().push_back("effect " + name());
        HitEffect::Init(at, to, std::move(action));
    }
};

struct RecordingPatrol : CharacterPatrol {
    void Init() override { Events().push_back("patrol.Init"); }
    void StartPatrol() override { Events().push_back("patrol.StartPatrol"); }
    void Dead() override { Events().push_back("patrol.Dead"); }
    void SetEnableCollider(bool on) override {
        CharacterPatrol::SetEnableCollider(on);
        Events().push_back(std::string("patrol.Collider ") + (on ? "on" : "off"));
    }
};

struct RecordingWeapon : Weapon {
    void Active(bool on) override {
        Weapon::Active(on);
        Events().push_back(std::string("weapon.Active ") + (on ? "on" : "off"));
    }
    void Init() override { Events().push_back("weapon.Init"); }
    void Dead() override {
        Weapon::Dead();
        Events().push_back("weapon.Dead");
    }
};

struct RecordingZombies : ZombieManager {
    void SpawnZombie(const std::string& path, engine::Vector3 at, FaceDirection) override {
        Events().push_back("revival " + path);
        spawnedAt = at;
    }
    engine::Vector3 spawnedAt;
};

struct RecordingItem : FieldItem {
    void Init(engine::Vector3 at) override {
        Events().push_back("drop " + name());
        FieldItem::Init(at);
    }
};

class UnitTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 64;  // exact in binary

    void SetUp() override;
    void TearDown() override;

    /// Makes the running scene `index` (1 town, 2 explore, 3 arena).
    void SetScene(int index) { rt_.activeScene().buildIndex = index; }
    /// A battle manager with a battlefield and a recording zombie spawner.
    BattleManager* MakeBattle();
    /// A copy of a unit template ("Prefabs/Character/Zombie/zombie_fat"), inactive, as a pool
    /// hands it out.
    Character* Copy(const std::string& path);
    /// Frames until `done` or `seconds` have passed; true when `done`.
    template <class F>
    bool RunUntil(F done, float seconds = 5) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            rt_.Step(kDt);
        }
        return done();
    }
    void Run(float seconds) { rt_.Run(seconds, kDt); }
    /// A unit record of `hp` hit points, `damage` attack and the saved hit points `saved`
    /// (none: a zombie, no saved entry).
    Character::Data Record(int hp, int damage, Character::CurrentData* saved = nullptr);
    /// A unit of the template on the map with the record given.
    Character* Field(const std::string& path, const Character::Data& record, bool player) {
        Character* u = Copy(path);
        u->SetCharacterData(record);
        u->SetLayer(player);
        u->Init();
        return u;
    }
    /// A saved survivor entry (id 101, level 1) at `currentHp`.
    static Character::CurrentData Saved(int currentHp) {
        Character::CurrentData c;
        c.id = 101;
        c.level = 1;
        c.currentHp = currentHp;
        return c;
    }

    engine::Runtime rt_;
    std::vector<std::string> errors;
    Character::ModelData model_;

private:
    int listener_ = 0;
};

}  // namespace vosk::test
