/// A unit that drops onto its spot from above before it enters: after a random wait (or its
/// entry trigger) the falling figure comes down from `initFallPos` while the body sprite shows
/// its shadow on the ground; when it lands the entry animation plays and the unit enters. Every
/// reuse falls again; a unit switched off before its wait ends never falls.
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace vosk {

struct CharacterFallInit : public Character {
    /// The fall starts after a random wait from 0 to this many seconds; 0 or less: at once.
    float initRandomDuration = 1;
    engine::Coroutine initCoroutine;
    engine::Tween tweener;
    /// The falling figure, shown only during the fall.
    engine::Ref<engine::GameObject> initFallObj;
    /// What the body sprite shows on the ground while the figure falls.
    engine::SpritePtr shadowSprite;
    /// The local position the fall starts from.
    engine::Vector3 initFallPos;
    float initFallDuration = 0;
    engine::Ease initFallEase = engine::Ease::Unset;

    void Init() override;
    engine::Routine InitDelay(float delay) override;
    void SetNightMode(bool nightMode, engine::GameObject* light) override;

private:
    void Fall();
    void ShowFall(bool show);
};

}  // namespace vosk
