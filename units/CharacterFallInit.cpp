/*
 * Delays a unit's entry with a drop. Body and falling figure stay hidden through the wait, then a
 * tween lowers the figure, and its landing hands over to InitAnimation of the base class. The base
 * class's reset number ties these steps together: the wait and the tween each note it when they
 * start and go on only while it is still the latest, so a step left from an earlier use cannot
 * enter a reused unit.
 */
#include "units/CharacterFallInit.h"

#include "foundation/RandomPick.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void CharacterFallInit::ShowFall(bool show) {
    if (sprite) sprite->gameObject()->SetActive(show);
    if (initFallObj) initFallObj->SetActive(show);
}

void CharacterFallInit::Init() {
    unsigned reset = 0;
    // Switching the unit on can run this Init from inside ResetUnit. That inner run has already
    // started the wait or the fall, and going on here would start a second one.
    if (!ResetUnit(reset)) return;
    ShowFall(false);
    if (initCoroutine) StopCoroutine(initCoroutine);
    initCoroutine = {};
    if (initTriggerObj) {
        // The trigger calls InitTrigger, which waits and falls through InitDelay.
        initTriggerObj->SetActive(true);
    } else if (initRandomDuration > 0) {
        initCoroutine = StartCoroutine(InitDelay(0));
    } else {
        Fall();
    }
}

engine::Routine CharacterFallInit::InitDelay(float delay) {
    const unsigned entry = EntryGeneration();
    // With a delay of 2 and an initRandomDuration of 1, the fall starts 2 to 3 seconds from now.
    const float wait =
        delay + (initRandomDuration > 0 ? RandomPick::RandomRange(0.f, initRandomDuration) : 0.f);
    co_await engine::WaitForSeconds(wait);
    initCoroutine = {};
    if (entry == EntryGeneration() && gameObject()->activeInHierarchy()) Fall();
}

void CharacterFallInit::Fall() {
    ShowFall(true);
    // A playing frame animation would replace the shadow picture set below.
    if (anim) anim->Pause();
    if (!gameObject()->activeInHierarchy()) return;
    if (sprite && shadowSprite) sprite->SetSprite(shadowSprite);
    if (tweener) tweener.Kill();
    tweener = {};
    if (!initFallObj) {
        StartCoroutine(InitAnimation(EntryGeneration()));
        return;
    }
    engine::Transform& figure = initFallObj->transform();
    figure.SetLocalPosition(initFallPos);
    const unsigned entry = EntryGeneration();
    // The tween can outlast the unit, so its callback holds a Ref and checks it.
    engine::Ref<CharacterFallInit> self(this);
    // Only y is tweened, down to local 0; x and z keep the values of initFallPos.
    tweener =
        engine::Tweens::LocalMoveY(figure, 0, initFallDuration)
            .SetEase(initFallEase)
            .OnComplete([self, entry] {
                CharacterFallInit* unit = self.get();
                if (!unit) return;
                unit->tweener = {};
                if (unit->initFallObj) unit->initFallObj->SetActive(false);
                if (entry == unit->EntryGeneration() && unit->gameObject()->activeInHierarchy())
                    unit->StartCoroutine(unit->InitAnimation(entry));
            });
}

void CharacterFallInit::SetNightMode(bool nightMode, engine::GameObject* light) {
    ShowFall(true);
    Character::SetNightMode(nightMode, light);
}

ENGINE_COMPONENT_BASE(CharacterFallInit, "CharacterFallInit", "Character",
                      ENGINE_FIELD(CharacterFallInit, initRandomDuration),
                      ENGINE_FIELD(CharacterFallInit, initFallObj),
                      ENGINE_FIELD(CharacterFallInit, shadowSprite),
                      ENGINE_FIELD(CharacterFallInit, initFallPos),
                      ENGINE_FIELD(CharacterFallInit, initFallDuration),
                      ENGINE_FIELD(CharacterFallInit, initFallEase));

}  // namespace vosk
