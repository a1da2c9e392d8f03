/// The scripted tutorial service.
/// STAND-IN: until the tutorial rules are built: a started tutorial only raises the running flag.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

class TutorialManager : public Singleton<TutorialManager> {
public:
    virtual void StartTutorial(int step);
    virtual void Next();
    virtual void NextComplete();
    virtual void StartWaitTime(long seconds);
    /// The tutorial stands at its battle-win step; never, in this stand-in.
    virtual bool IsWinBattle() const { return false; }

    /// A tutorial runs; components of every scene change their behaviour while it does.
    bool isTutorial = false;
};

}  // namespace vosk
