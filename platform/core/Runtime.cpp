#include "platform/core/Runtime.h"

#include <algorithm>
#include <atomic>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/HierarchyChanges.h"
#include "platform/core/Log.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
uint64_t g_hierarchyChanges = 0;
// Filled at start-up by the modules above; an empty slot leaves its system out.
System* (*g_systemFactories[static_cast<size_t>(SystemSlot::kCount)])() = {};
}  // namespace

Runtime* Runtime::Current() {
    return g_current;
}

System* Runtime::EnsureSystem(SystemSlot slot) {
    auto ensure = g_systemFactories[static_cast<size_t>(slot)];
    return g_current && ensure ? ensure() : nullptr;
}

void Runtime::SetSystemFactory(SystemSlot slot, System* (*ensure)()) {
    g_systemFactories[static_cast<size_t>(slot)] = ensure;
}

Runtime::Runtime() {
    previous_ = g_current;
    g_current = this;
    active_.buildIndex = -1;
    keepAlive_.keepAlive = true;
    keepAlive_.name = "DontDestroyOnLoad";
}

Runtime::~Runtime() {
    // Tear down with hooks, as at quit: kept objects last.
    for (Scene* s : {&active_, &keepAlive_})
        while (!s->roots.empty()) DestroyNow(s->roots.back());
    // Owned systems go after the objects, whose teardown hooks may still reach them.
    for (auto& s : owned_) RemoveSystem(s.get());
    owned_.clear();
    g_current = previous_;
}

void Runtime::ReportHookException(Component* c, const char* hook, std::exception_ptr e) {
    std::string where = c->typeName() + "." + hook + " on '" + c->name() + "'";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Debug::LogException(where, ex.what());
    } catch (...) {
        Debug::LogException(where, "unknown exception");
    }
}

void Runtime::Post(std::function<void()> fn) {
    std::lock_guard lock(postLock_);
    posted_.push_back(std::move(fn));
}

void Runtime::AddSystem(System* s) {
    systems_.push_back(s);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
}

void Runtime::RemoveSystem(System* s) {
    std::erase(systems_, s);
    std::replace(systemsRun_.begin(), systemsRun_.end(), s, static_cast<System*>(nullptr));
}

void Runtime::ForEachSystem(const std::function<void(System*)>& fn) {
    // Systems may be added or removed by the calls (installed on first use): walk a snapshot.
    if (systemsDepth_++ == 0) systemsRun_.assign(systems_.begin(), systems_.end());
    size_t n = systemsDepth_ == 1 ? systemsRun_.size() : 0;
    if (systemsDepth_ > 1) {
        for (size_t i = 0; i < systems_.size(); ++i) fn(systems_[i]);
    }
    for (size_t i = 0; i < n; ++i)
        if (System* s = systemsRun_[i]) fn(s);
    --systemsDepth_;
}

// ---- per-frame lists ----

void Runtime::OnComponentEnabled(Component* c) {
    const ComponentType* t = c->type();
    bool want[kListCount] = {t && t->hasUpdate, t && t->hasLateUpdate, t && t->hasFixedUpdate};
    for (int k = 0; k < kListCount; ++k) {
        if (!want[k] || c->listIndex_[k] >= 0) continue;
        c->listIndex_[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        c->startIndex_ = static_cast<int32_t>(startQueue_.size());
        startQueue_.push_back(c);
    }
}

void Runtime::OnComponentDisabled(Component* c) {
    for (int k = 0; k < kListCount; ++k) {
        int32_t i = c->listIndex_[k];
        if (i < 0) continue;
        lists_[k][static_cast<size_t>(i)] = nullptr;
        c->listIndex_[k] = -1;
        ++tombstones_[k];
    }
}

void Runtime::CompactLists() {
    for (int k = 0; k < kListCount; ++k) {
        if (tombstones_[k] == 0) continue;
        auto& v = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r)
            if (v[r]) {
                v[r]->listIndex_[k] = static_cast<int32_t>(w);
                v[w++] = v[r];
            }
        v.resize(w);
        tombstones_[k] = 0;
    }
}

void Runtime::Unqueue(Component* c) {
    if (!c->startQueued_) return;
    startQueue_[static_cast<size_t>(c->startIndex_)] = nullptr;
    c->startQueued_ = false;
    c->startIndex_ = -1;
}

void Runtime::ProcessStarts() {
    bool first = time_.frameCount == 0;
    // Components enabled by a Start join the end of the queue and start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        c->startIndex_ = -1;
        if (!c->enabledState_ || c->started_) continue;
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
    if (first) {
        // The resume notice that the application sends once when it starts.
        ForEachSceneObject([](GameObject* go) {
            for (size_t i = 0; i < go->components().size(); ++i) {
                Component* c = go->components()[i];
                if (c->pausedNoticeSent_) continue;
                c->pausedNoticeSent_ = true;
                SafeCall(c, "OnApplicationPause", [c] { c->OnApplicationPause(false); });
            }
        });
    }
}

void Runtime::RunList(List which, const char* hook, void (Component::*fn)()) {
    auto& v = lists_[which];
    size_t n = v.size();  // components enabled during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (!c || !c->started_) continue;
        SafeCall(c, hook, [c, fn] { (c->*fn)(); });
    }
}

// ---- the frame ----

namespace {
// Lock-free, so a signal handler may set it.
std::atomic<int> g_quitRequest{0};
std::atomic<int> g_lastQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
}  // namespace

void RequestQuitFromSignal(int signal) {
    g_quitRequest.store(signal);
}

int TakeQuitRequest() {
    int sig = g_quitRequest.exchange(0);
    if (sig != 0) g_lastQuitSignal.store(sig);
    return sig;
}

int LastQuitSignal() {
    return g_lastQuitSignal.load();
}

void ForgetQuitSignal() {
    g_quitRequest.store(0);
    g_lastQuitSignal.store(0);
}

void Runtime::Step(float dt) {
    Runtime* saved = g_current;
    g_current = this;
    if (!(dt >= 0)) dt = 0;
    // A quit asked from outside (SIGTERM, Ctrl-C) ends the run as a closed window does.
    if (!quitRequested_ && TakeQuitRequest() != 0) {
        Quit();
        g_current = saved;
        return;
    }

    postedRun_.clear();
    {
        std::lock_guard lock(postLock_);
        postedRun_.swap(posted_);
    }
    for (auto& fn : postedRun_) {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException("posted work", e.what());
        }
    }
    postedRun_.clear();
    Debug::DrainThreadQueue();

    time_.unscaledDeltaTime = dt;
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    routines_.SetClock(time_.time, time_.realtimeSinceStartup);

    ActivatePendingScene();

    ForEachSystem([&](System* s) { s->OnInput(); });

    ProcessStarts();

    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    while (time_.timeScale > 0 && fixedAccumulator_ >= time_.fixedDeltaTime && steps < 16) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunList(kFixed, "FixedUpdate", &Component::FixedUpdate);
        ForEachSystem([&](System* s) { s->OnFixedStep(); });
        time_.inFixedStep = false;
        routines_.RunFixedPhase();
        ++steps;
    }
    if (steps == 16) fixedAccumulator_ = 0;  // too far behind: drop the backlog

    RunList(kUpdate, "Update", &Component::Update);
    routines_.RunFramePhase();
    RunList(kLate, "LateUpdate", &Component::LateUpdate);
    ForEachSystem([&](System* s) { s->OnLateFrame(); });
    routines_.RunEndOfFramePhase();
    ProcessDestroys();
    CompactLists();
    ForEachSystem([&](System* s) { s->OnDraw(); });
    ++time_.frameCount;
    g_current = saved;
}

void Runtime::Run(float seconds, float dt) {
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

// ---- destruction ----

void Runtime::MarkForDestroy(GameObject* go) {
    if (go->IsDestroyPending()) return;
    MarkTree(go);
    destroyRefs_.push_back(Ref<GameObject>(go));
}

bool Runtime::MarkTree(GameObject* g) {
    g->destroyPending_ = true;
    bool hooks = g->destroyHooks_;
    for (Transform* ch : g->transform().children_) hooks |= MarkTree(ch->gameObject());
    return hooks;
}

uint64_t HierarchyChanges() {
    return g_hierarchyChanges;
}

void CountHierarchyChange() {
    ++g_hierarchyChanges;
}

void Runtime::MarkForDestroy(Component* c) {
    if (c->IsDestroyPending()) return;
    c->destroyPending_ = true;
    CountHierarchyChange();
    destroyComponentRefs_.push_back(Ref<Component>(c));
}

void Runtime::ProcessDestroys() {
    // Hooks may destroy more: loop until nothing is pending.
    for (int guard = 0; guard < 64 && (!destroyRefs_.empty() || !destroyComponentRefs_.empty());
         ++guard) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponentRefs_);
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyRefs_);
        // The roots about to go leave their scenes in one pass: an erase each would shift the
        // other roots every time, quadratic when a frame destroys many. Scene walks skip
        // objects being destroyed, so nothing sees the difference.
        if (!objs.empty())
            for (Scene* s : {&active_, &keepAlive_})
                std::erase_if(s->roots, [](GameObject* g) { return g->IsDestroyPending(); });
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyNow(g);
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    Ref<Component> self(c);
    if (c->enabledState_) {
        c->enabledState_ = false;
        OnComponentDisabled(c);
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (!self) return;
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!self) return;
    routines_.StopAll(c);
    OnComponentDisabled(c);
    Unqueue(c);
    auto& v = go->components_;
    v.erase(std::find(v.begin(), v.end(), c));
    ++go->componentsVersion_;
    delete c;
}

void Runtime::DestroyNow(GameObject* go) {
    if (!IsAlive(go)) return;
    Ref<GameObject> self(go);
    // The walks over the tree, as plain recursion (a lane of thousands goes at once).
    struct Walk {
        // Destruction hooks, parent before children.
        static void Notify(GameObject* g) {
            g->destroyPending_ = true;
            // Objects none of whose components hear it are not read further (a lane of units).
            for (size_t i = 0; g->destroyHooks_ && i < g->components_.size(); ++i) {
                Component* c = g->components_[i];
                if (c->awoken_ && !c->destroyNotified_) {
                    c->destroyNotified_ = true;
                    SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
                }
            }
            for (size_t i = 0; i < g->transform().children_.size(); ++i)
                Notify(g->transform().children_[i]->gameObject());
        }
        static void Free(Runtime& rt, GameObject* g) {
            // Last child first: the switch-off walk ended there, so a large tree's last objects
            // are still in the cache when this walk starts.
            const auto& kids = g->transform().children_;
            for (size_t i = kids.size(); i-- > 0;) Free(rt, kids[i]->gameObject());
            for (Component* c : g->components_) {
                if (c->routineHead_ >= 0) rt.routines_.StopAll(c);
                rt.OnComponentDisabled(c);
                rt.Unqueue(c);
                delete c;
            }
            g->components_.clear();
            ++g->componentsVersion_;
            detail::FreeGameObject(g);
        }
    };
    // Marked before it switches off, as Destroy marks it: the tree's own objects hear no contact
    // exits from each other, only the objects staying do. A tree marked earlier (by Destroy) may
    // have changed since: its hooks are looked for.
    const bool hooks = go->IsDestroyPending() || MarkTree(go);
    const uint64_t shape = HierarchyChanges();
    if (go->activeInHierarchy()) go->SetActiveInHierarchyRecursive(false);
    if (!self) return;
    ForEachSystem([&](System* s) { s->OnObjectDestroyed(go); });
    // A hook-free tree its switch-off handlers left as it was has nothing to tell (a lane).
    if (hooks || HierarchyChanges() != shape) {
        // The walk holds the tree: immediate destruction inside it is refused (see WalkHolding).
        destroying_.push_back(go);
        Walk::Notify(go);
        destroying_.pop_back();
    }
    if (!self) return;
    // Detach, then free the tree.
    if (Transform* p = go->transform().parent_) {
        auto& v = p->children_;
        v.erase(std::find(v.begin(), v.end(), &go->transform()));
        go->transform().parent_ = nullptr;
        CountHierarchyChange();
    } else if (go->scene_) {
        auto& roots = go->scene_->roots;
        if (auto it = std::find(roots.begin(), roots.end(), go); it != roots.end()) roots.erase(it);
        go->scene_ = nullptr;
    }
    Walk::Free(*this, go);
}

std::string Runtime::WalkHolding(const GameObject* go) const {
    if (sceneWalks_ > 0 && go->scene()) return "a walk over the scene objects";
    for (const GameObject* d : destroying_)
        if (go->transform().IsChildOf(&d->transform()) ||
            d->transform().IsChildOf(&go->transform()))
            return "the destruction of '" + d->Path() + "'";
    return {};
}

// ---- scenes ----

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int index) {
    if (pendingOp_) pendingOp_->done_ = true;  // superseded
    pendingScene_ = index;
    pendingOp_ = std::make_shared<AsyncOperation>();
    return pendingOp_;
}

void Runtime::ActivatePendingScene() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    auto op = pendingOp_;
    pendingScene_ = -1;
    pendingOp_.reset();
    LoadScene(index);
    op->done_ = true;
}

bool Runtime::LoadScene(int index) {
    const auto& names = SceneManager::SceneNames();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        Debug::LogError("LoadScene: no scene with index " + std::to_string(index));
        return false;
    }
    const nlohmann::json* j = Resources::LoadJson("Scenes/" + names[static_cast<size_t>(index)]);
    if (!j) {
        Debug::LogError("LoadScene: scene file for '" + names[static_cast<size_t>(index)] +
                        "' is missing");
        return false;
    }
    // Freeing the scene under a walk of it would pull the objects from under the walk.
    std::string walk = sceneWalks_ > 0 ? "a walk over the scene objects" : std::string();
    for (const GameObject* d : destroying_)
        if (walk.empty() && d->scene() == &active_) walk = "the destruction of '" + d->Path() + "'";
    if (!walk.empty()) {
        Debug::LogError("LoadScene(" + std::to_string(index) + ") during " + walk +
                        ": loaded at the next frame instead");
        LoadSceneAsync(index);
        return false;
    }
    while (!active_.roots.empty()) DestroyNow(active_.roots.back());
    active_.buildIndex = index;
    active_.name = names[static_cast<size_t>(index)];
    // The file is the list of objects, or an object holding it under "objects".
    static const nlohmann::json kNoObjects = nlohmann::json::array();
    const nlohmann::json* objects = j;
    if (j->is_object()) {
        auto it = j->find("objects");
        objects = it == j->end() ? &kNoObjects : &*it;
    }
    std::vector<GameObject*> roots = BuildSceneRoots(*objects, "Scenes/" + active_.name);
    for (GameObject* r : roots) r->AttachAsRoot(&active_);
    return true;
}

// ---- application notices ----

namespace {
// Sends an application notice to every live component of the loaded scenes, inactive ones too.
// Taken as references first: a handler may destroy others.
void NotifyAll(const char* hook, const std::function<void(Component*)>& send) {
    std::vector<Ref<Component>> all;
    ForEachSceneObject(
        [&](GameObject* go) {
            for (Component* c : go->components()) all.emplace_back(c);
        },
        true);
    for (auto& r : all)
        if (Component* c = r.get()) Runtime::SafeCall(c, hook, [&] { send(c); });
}
}  // namespace

void Runtime::SendApplicationPause(bool paused) {
    NotifyAll("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Runtime::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    NotifyAll("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
}

namespace SceneManager {
std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) {
    Runtime* rt = Runtime::Current();
    return rt ? rt->LoadSceneAsync(index) : nullptr;
}
Scene& GetActiveScene() {
    static Scene none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->activeScene() : none;
}
const std::vector<std::string>& SceneNames() {
    static std::vector<std::string> names;
    static std::string loadedFrom;
    if (loadedFrom != Resources::Root()) {
        names.clear();
        loadedFrom = Resources::Root();
        if (const nlohmann::json* j = Resources::LoadJson("Scenes/scenes")) {
            try {
                names = j->at("scenes").get<std::vector<std::string>>();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Scenes/scenes: ") + e.what());
            }
        }
    }
    return names;
}
}  // namespace SceneManager

}  // namespace engine
