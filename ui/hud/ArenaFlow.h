/// The display's part for the arena battle: the countdown with both names and health gauges, the
/// intro, the gauges' fills and the result panel with the points earned and the rank. The
/// arena's controller calls these; the display only shows. Main thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class BattleFlow;
class Panels;
class UI2DSpriteAnimation;

class ArenaFlow {
public:
    /// `host` runs the countdown and the intro; the arena gauges' object is the battle part's.
    ArenaFlow(engine::Component& host, Panels& panels, BattleFlow& battle)
        : host_(host), panels_(panels), battle_(battle) {}
    ArenaFlow(const ArenaFlow&) = delete;

    /// Names and full gauges, "3", "2", "1" a second each (game time), then the intro.
    void ArenaBattleCountdown(std::function<void()> callback);
    /// The intro, whatever the game speed; `callback` starts the fight at its end.
    void ArenaBattleStart(std::function<void()> callback);
    void UpdateArenaPlayerHPGauge(float hp);
    void UpdateArenaEnemyHPGauge(float hp);
    /// The result panel: the points earned and the rank (the opponent's on a win).
    void ArenaShowResult(bool clear, int64_t rank, int arenaPoint);
    /// Leaving the arena: the panel goes.
    void HideResult();

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::Image> arenaStartBgImage;
    engine::Ref<UI2DSpriteAnimation> arenaStartAni;
    engine::Ref<engine::Text> arenaCountText;
    engine::Ref<engine::Image> arenaPlayerGaugeImage, arenaEnemyGaugeImage;
    engine::Ref<engine::Text> arenaPlayerNameText, arenaEnemyNameText;
    engine::Ref<engine::GameObject> arenaResultObj;
    engine::Ref<UI2DSpriteAnimation> arenaClearAni, arenaFailAni;
    engine::Ref<engine::Text> arenaResultText;
    /// The result panel's way back to the town.
    engine::Ref<engine::GameObject> arenaResultTownButton;

    static constexpr float kCountStep = 1.f;
    static constexpr float kIntroFadeIn = 0.5f, kIntroHold = 0.875f, kIntroFadeOut = 0.25f;

private:
    engine::Routine CountdownRoutine(std::function<void()> callback);
    engine::Routine IntroRoutine(std::function<void()> callback);

    engine::Component& host_;
    Panels& panels_;
    BattleFlow& battle_;
    engine::Coroutine countdown_, intro_;
};

}  // namespace vosk
