/// A town worker at a building: while working it stands (patrol stopped, movement off) and
/// alternates a work phase, in which its attack animation plays as its work motion every
/// `workAnimationTerm` seconds, with a rest phase. Each phase lasts its duration plus a random
/// share from -0.5 x its random range to its random range. StopWork ends the cycle at the next
/// phase change; a work motion already running goes on until that work phase ends.
#pragma once
#include "platform/core/Object.h"
#include "units/Character.h"

namespace vosk {

struct CharacterWorker : public Character {
    float workDuration = 0;
    float restDuration = 0;
    float workDurationRandomRange = 0;
    float restDurationRandomRange = 0;
    float workAnimationTerm = 0;
    bool isWorking = false;
    engine::Coroutine workingCoroutine;
    /// The work motion loop goes on.
    bool workAnimation = false;

    void StartWork();
    void StopWork();

private:
    engine::Routine Working();
    engine::Routine WorkAnimation();
};

}  // namespace vosk
