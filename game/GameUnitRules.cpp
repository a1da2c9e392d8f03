/*
 * Answers the units' questions about scene, cheats, tutorial, coins and arena buffs by asking the
 * game or tutorial manager at the moment of each call. A single object gives the answers:
 * installing passes its address to UnitRules, and clearing passes the same address back. Nothing
 * is cached here, so a manager that comes or goes changes the very next answer.
 */
#include "game/GameUnitRules.h"

#include "game/GameManager.h"
#include "game/TutorialManager.h"
#include "units/UnitRules.h"

namespace vosk {
namespace {

// A manager may be going (its object destroyed) before its destroy hook takes these away: each
// read checks that one is still registered, as units did when they asked the manager.
class Rules final : public UnitRules {
public:
    SceneId TargetScene() const override {
        if (!GameManager::HasInstance()) return UnitRules::TargetScene();
        return GameManager::Instance()->TargetScene();
    }
    bool IsCheat(Cheat::Type type) const override {
        return GameManager::HasInstance() && GameManager::Instance()->IsCheat(type);
    }
    bool IsTutorial() const override {
        return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
    }
    bool IsCoinDrop() const override {
        return GameManager::HasInstance() && GameManager::Instance()->IsCoinDrop();
    }
    // True tells that a manager was handed the coins; without one nothing is charged.
    bool ChargeCoin(int coins) override {
        if (!GameManager::HasInstance()) return false;
        GameManager::Instance()->ChargeCoin(coins);
        return true;
    }
    engine::Color CriColor() const override {
        if (!GameManager::HasInstance()) return UnitRules::CriColor();
        return GameManager::Instance()->criColor;
    }
    ArenaBuff ArenaCharacterBuff() const override {
        if (!GameManager::HasInstance()) return UnitRules::ArenaCharacterBuff();
        const GameManager* gm = GameManager::Instance();
        return {gm->arenaCharacterBuffATK, gm->arenaCharacterBuffHP};
    }
    // An empty result means there is no manager, which a caller could not tell from settings that
    // are merely zero.
    std::optional<ExploreHit> ExploreHitSettings() const override {
        if (!GameManager::HasInstance()) return std::nullopt;
        const GameManager* gm = GameManager::Instance();
        return ExploreHit{gm->exploreHitLayerMask, gm->exploreHitCount};
    }
};

// Has static storage, so the address given to UnitRules stays valid until the program ends.
Rules rules;

}  // namespace

UnitRules& GameUnitRules() {
    return rules;
}

void InstallGameUnitRules() {
    UnitRules::Install(&rules);
}

void ClearGameUnitRules() {
    UnitRules::Uninstall(&rules);
}

}  // namespace vosk
