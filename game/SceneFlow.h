/// The scene flow: which scene is active, scene changes with their fades, what arriving in the
/// town re-applies, the opening cut scene of a first start, the back key and the pause notice
/// of each scene. Routines run on the host, the component that owns the flow.
#pragma once
#include "foundation/SceneId.h"
#include "game/GameFlags.h"
#include "game/SceneView.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Component;
}

namespace vosk {

class Promotions;
class RecordKeeper;
class RemoteSettings;

class SceneFlow {
public:
    /// The value is the scene's index in the engine's scene list.
    using Scene = SceneId;

    SceneFlow(engine::Component& host, ViewSource<SceneView> view, const GameFlags& flags,
              RecordKeeper& records, Promotions& promotions, RemoteSettings& remote)
        : host_(host),
          view_(std::move(view)),
          flags_(flags),
          records_(records),
          promotions_(promotions),
          remote_(remote) {}

    // --- Scene changes ------------------------------------------------------------------------
    void GoScene(Scene scene);
    /// GoScene(TOWN), for a scene button.
    void GameStart();
    /// The fade-out's completion: starts loading the target scene.
    void LoadCurrentScene();
    engine::Routine LoadScene(Scene scene);
    /// The fade-in's completion.
    void LoadSceneComplete();
    /// Re-applies the record and the design data to the managers (with the day roll-over).
    void InitGameData();
    Scene CurrentScene() const { return currentScene_; }
    Scene TargetScene() const { return targetScene_; }
    Scene PreScene() const { return preScene_; }

    // --- First start, back key and pause --------------------------------------------------------
    /// With the tutorial on, the first start ever closes the title and plays the opening cut
    /// scene; the store remembers it was played.
    void PlayIntroOnce();
    /// Ignored while the tutorial runs; closes the open popup, else opens the options outside
    /// the town or in a battle, else asks whether to quit.
    void OnEscapeKey();
    /// The application goes to the background: what the scene pauses, then the record is saved.
    void Pause();

private:
    engine::Component& host_;
    ViewSource<SceneView> view_;
    const GameFlags& flags_;
    RecordKeeper& records_;
    Promotions& promotions_;
    RemoteSettings& remote_;
    Scene preScene_ = Scene::NONE;
    Scene targetScene_ = Scene::TITLE;
    Scene currentScene_ = Scene::TITLE;
};

}  // namespace vosk
