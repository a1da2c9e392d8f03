/// The engine's frame loop. One Runtime is current at a time (the game's, or a test's); it owns
/// the loaded scenes, the routines and the per-frame lists. A frame, in order:
///   posted work, scene activation, input, Start of new components, fixed steps (FixedUpdate,
///   systems' physics, fixed waits), Update, routines, LateUpdate, systems' late phase (tweens),
///   end-of-frame waits, destruction, systems' draw.
/// Everything here is main-thread only, except Post.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace engine {

class Component;
class GameObject;

struct Scene {
    int buildIndex = -1;
    std::string name;
    std::vector<GameObject*> roots;
    bool keepAlive = false;  // the scene of objects kept across loads
};

/// A subsystem plugged into the frame (input, physics, tweens, drawing). Lower order runs first.
class System {
public:
    virtual ~System() = default;
    virtual int order() const { return 0; }
    virtual void OnInput() {}
    virtual void OnFixedStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDraw() {}
    /// An object is about to be destroyed for real.
    virtual void OnObjectDestroyed(GameObject* /*go*/) {}
};

/// Systems that lower modules need installed but may not name: the module that defines one
/// registers how to install it, and the others ask for it by slot.
enum class SystemSlot { Presentation, kCount };

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.f; }

private:
    friend class Runtime;
    bool done_ = false;
};

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; nullptr outside one.
    static Runtime* Current();

    /// Runs one frame of `dt` real seconds (scaled by the time scale for game time).
    void Step(float dt);
    /// Runs `seconds` worth of frames of `dt` each (tests).
    void Run(float seconds, float dt = 1.f / 60.f);

    /// Queues `fn` to run on the main thread at the start of the next frame. Thread safe.
    void Post(std::function<void()> fn);

    void AddSystem(System* s);
    void RemoveSystem(System* s);
    /// Adds a system the runtime owns; it is deleted after the scenes are torn down.
    template <class T>
    T* AddOwnedSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        owned_.push_back(std::move(s));
        AddSystem(raw);
        return raw;
    }
    template <class T>
    T* FindSystem() const {
        for (System* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    /// The current runtime's system of `slot`, installed when missing; nullptr outside a runtime
    /// or when no module registered the slot.
    static System* EnsureSystem(SystemSlot slot);
    /// Registers how `slot`'s system is found or installed on the current runtime (called at
    /// start-up by the module that defines it, e.g. Presentation::Install).
    static void SetSystemFactory(SystemSlot slot, System* (*ensure)());

    // Scenes.
    Scene& activeScene() { return active_; }
    Scene& keepAliveScene() { return keepAlive_; }
    /// Loads scene `index` (resources/Scenes) on a later frame; objects not kept alive are
    /// destroyed then. A second request replaces a pending one.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    /// Loads now (start-up and tests). False when the scene cannot be read.
    /// Not from OnDestroy or a scene walk: logs an error, returns false and loads next frame.
    bool LoadScene(int index);

    // Application notices.
    void SendApplicationPause(bool paused);
    /// Sends the quit notice to every component and asks the loop to end.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    RoutineScheduler& routines() { return routines_; }
    TimeState& time() { return time_; }

    /// Calls `fn` on `c` for hook `hook`, logging anything it throws.
    template <class F>
    static void SafeCall(Component* c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (...) {
            ReportHookException(c, hook, std::current_exception());
        }
    }
    /// Logs an exception that escaped hook `hook` of `c` (kind "exception", with its name).
    static void ReportHookException(Component* c, const char* hook, std::exception_ptr e);

private:
    friend class GameObject;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DestroyImmediate(GameObject*);
    friend void ForEachSceneObject(const std::function<void(GameObject*)>&, bool);

    // Per-frame lists and destruction, driven by GameObject, Component and Destroy.
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);
    void MarkForDestroy(GameObject* go);
    // Marks the tree as going; answers whether any of its objects has destruction hooks.
    static bool MarkTree(GameObject* go);
    void MarkForDestroy(Component* c);
    void DestroyNow(GameObject* go);
    // What walks `go`'s tree now so that it cannot be freed yet ("" when nothing does).
    std::string WalkHolding(const GameObject* go) const;

    enum List { kUpdate, kLate, kFixed, kListCount };
    void ProcessStarts();
    /// Takes `c` off the start queue (it is going away).
    void Unqueue(Component* c);
    void RunList(List which, const char* hook, void (Component::*fn)());
    void CompactLists();
    void ProcessDestroys();
    void ActivatePendingScene();
    bool BuildScene(int index);
    void DestroyComponentNow(Component* c);

    TimeState time_;
    RoutineScheduler routines_;
    Scene active_;
    Scene keepAlive_;
    void ForEachSystem(const std::function<void(System*)>& fn);
    std::vector<System*> systems_;
    std::vector<System*> systemsRun_;
    int systemsDepth_ = 0;
    std::vector<std::unique_ptr<System>> owned_;
    std::vector<Component*> lists_[kListCount];
    size_t tombstones_[kListCount] = {0, 0, 0};
    // Components waiting for Start, in the order enabled; a destroyed one leaves a null.
    std::vector<Component*> startQueue_;
    std::vector<Ref<GameObject>> destroyRefs_;
    std::vector<Ref<Component>> destroyComponentRefs_;
    // Trees whose destruction notices are running, and walks over the scene objects running:
    // objects in either stay until the walk is done.
    std::vector<const GameObject*> destroying_;
    int sceneWalks_ = 0;
    std::mutex postLock_;
    std::vector<std::function<void()>> posted_, postedRun_;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingOp_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    Runtime* previous_ = nullptr;
};

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
Scene& GetActiveScene();
/// Scene names by index, from resources/Scenes/scenes.json.
const std::vector<std::string>& SceneNames();
}  // namespace SceneManager

}  // namespace engine
