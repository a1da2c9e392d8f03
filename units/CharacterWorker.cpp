/*
 * Drives a worker's cycle with two coroutines: Working times the work and rest phases, and starts
 * WorkAnimation afresh in each work phase to repeat the motion. They share `workAnimation`, which
 * Working clears to end the motion loop. StartWork and StopWork control the cycle through
 * `workingCoroutine`, the handle of Working alone.
 */
#include "units/CharacterWorker.h"

#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/CharacterMove.h"
#include "units/CharacterPatrol.h"

namespace vosk {

void CharacterWorker::StartWork() {
    if (patrol) patrol->StopPatrol();
    if (move) move->SetEnabled(false);
    isWorking = true;
    // Ending the former cycle first keeps a repeated StartWork from running two cycles side by
    // side.
    if (workingCoroutine) StopCoroutine(workingCoroutine);
    workingCoroutine = {};
    if (gameObject()->activeInHierarchy()) workingCoroutine = StartCoroutine(Working());
}

void CharacterWorker::StopWork() {
    isWorking = false;
    if (move) move->SetEnabled(true);
    if (workingCoroutine) StopCoroutine(workingCoroutine);
    workingCoroutine = {};
}

engine::Routine CharacterWorker::Working() {
    while (isWorking) {
        StartCoroutine(WorkAnimation());
        // The random share leans towards longer phases: a duration of 4 with a range of 2 waits
        // between 3 and 6 seconds.
        co_await engine::WaitForSeconds(
            workDuration +
            RandomPick::RandomRange(-0.5f * workDurationRandomRange, workDurationRandomRange));
        // WorkAnimation reads this flag only at the top of its loop, so it ends when its current
        // wait is over.
        workAnimation = false;
        SetState(State::IDLE);
        co_await engine::WaitForSeconds(
            restDuration +
            RandomPick::RandomRange(-0.5f * restDurationRandomRange, restDurationRandomRange));
    }
    workingCoroutine = {};
}

engine::Routine CharacterWorker::WorkAnimation() {
    workAnimation = true;
    while (workAnimation) {
        SetState(State::ATTACK);
        co_await CompleteAnimation();
        SetState(State::IDLE);
        co_await engine::WaitForSeconds(workAnimationTerm);
    }
}

ENGINE_COMPONENT_BASE(CharacterWorker, "CharacterWorker", "Character",
                      ENGINE_FIELD(CharacterWorker, workDuration),
                      ENGINE_FIELD(CharacterWorker, restDuration),
                      ENGINE_FIELD(CharacterWorker, workDurationRandomRange),
                      ENGINE_FIELD(CharacterWorker, restDurationRandomRange),
                      ENGINE_FIELD(CharacterWorker, workAnimationTerm));

}  // namespace vosk
