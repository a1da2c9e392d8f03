/// A pool of reusable scene objects of one component type, owned by the manager that made it.
/// Idle objects wait in a first-in-first-out queue per object name; templates are loaded from
/// `path + name` once and copied. The pool never activates, starts or resets an object: its owner
/// does that after Get and hides it before Put.
///
/// Get and Put hold the pool's lock (re-entrant, so a copy's Awake may put objects back);
/// GetRemove, Has, Count and Clear take none. Handed-out objects are not tracked.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

namespace vosk {

template <class T>
class ObjectPooler {
public:
    /// `path` is joined to the names as it stands ("Prefabs/Battle/Effect/").
    explicit ObjectPooler(std::string path) : path_(std::move(path)) {}

    /// One object named `name` under `parent`: the oldest idle one, else a fresh copy of the
    /// template. Null, with a logged error, when the template is missing or lacks a T.
    T* Get(const std::string& name, engine::Transform* parent, engine::Vector3 scale,
           engine::Vector3 position, bool relativeLocal) {
        std::lock_guard<std::recursive_mutex> lock(threadLocker_);
        T* obj = nullptr;
        auto q = poolManager_.find(name);
        if (q != poolManager_.end() && !q->second.empty()) {
            obj = q->second.front().get();  // null when destroyed while idle
            q->second.pop_front();
        }
        if (!obj) obj = MakeCopy(name, parent);
        if (!obj) return nullptr;
        engine::GameObject* go = obj->gameObject();
        if (go->name() != name) go->SetName(name);  // a copy of a long name would allocate
        go->transform().SetParent(parent, false);
        go->transform().SetLocalScale(scale);
        if (relativeLocal)
            go->transform().SetLocalPosition(position);
        else
            go->transform().SetPosition(position);
        return obj;
    }
    T* Get(const std::string& name, engine::Transform* parent) {
        return Get(name, parent, engine::Vector3::one(), engine::Vector3::zero(), false);
    }
    T* Get(const std::string& name, engine::Transform* parent, engine::Vector3 scale,
           engine::Vector3 position) {
        return Get(name, parent, scale, position, false);
    }

    /// Queues `obj` as idle under its object's current name; it keeps parent, place and state.
    void Put(T* obj) {
        if (!engine::IsAlive(obj)) {
            engine::Debug::LogError("ObjectPooler.Put: object is missing or destroyed (" + path_ +
                                    ")");
            return;
        }
        std::lock_guard<std::recursive_mutex> lock(threadLocker_);
        poolManager_[obj->gameObject()->name()].push_back(obj);
    }

    /// One idle object of that name without making one; an emptied queue is forgotten.
    T* GetRemove(const std::string& key) {
        auto q = poolManager_.find(key);
        if (q == poolManager_.end()) return nullptr;
        T* obj = nullptr;
        if (!q->second.empty()) {
            obj = q->second.front().get();
            q->second.pop_front();
        }
        if (q->second.empty()) poolManager_.erase(q);
        return obj;
    }

    /// A queue exists for the name (it may be empty).
    bool Has(const std::string& name) const { return poolManager_.count(name) != 0; }
    /// Number of names with a queue, not of objects.
    int Count() const { return static_cast<int>(poolManager_.size()); }

    /// Destroys every idle object and forgets the queues; templates stay cached.
    void Clear() {
        for (auto& [name, queue] : poolManager_)
            while (!queue.empty()) {
                if (T* obj = queue.front().get()) engine::Destroy(obj->gameObject());
                queue.pop_front();
            }
        poolManager_.clear();
    }

    const std::string& path() const { return path_; }

private:
    struct Template {
        engine::Ref<const engine::GameObject> object;
        bool missing = false;  // looked up once and not found: not looked up again
    };

    T* MakeCopy(const std::string& name, engine::Transform* parent) {
        Template& tpl = resources_[name];
        // A template dropped by Resources::UnloadAll is loaded again rather than copied dangling.
        if (!tpl.missing && !tpl.object) {
            tpl.object = engine::Resources::LoadTemplate(path_ + name);
            tpl.missing = !tpl.object;
        }
        if (tpl.missing) {
            engine::Debug::LogError("ObjectPooler.Get: no template '" + path_ + name + "'");
            return nullptr;
        }
        engine::GameObject* copy = engine::Instantiate(tpl.object.get(), parent);
        T* obj = copy ? copy->GetComponent<T>() : nullptr;
        if (!obj) {
            engine::Debug::LogError("ObjectPooler.Get: template '" + path_ + name + "' has no " +
                                    engine::TypeOf<T>().name);
            if (copy) engine::Destroy(copy);
        }
        return obj;
    }

    /// A first-in-first-out queue on a ring that only grows: objects going round a pool in
    /// play allocate nothing (a deque would take and free a block every few dozen).
    struct Queue {
        std::vector<engine::Ref<T>> ring;
        size_t head = 0, count = 0;
        bool empty() const { return count == 0; }
        engine::Ref<T>& front() { return ring[head]; }
        void pop_front() {
            ring[head] = {};
            head = (head + 1) % ring.size();
            --count;
        }
        void push_back(T* obj) {
            if (count == ring.size()) {
                std::vector<engine::Ref<T>> grown(ring.empty() ? 4 : ring.size() * 2);
                for (size_t i = 0; i < count; ++i) grown[i] = ring[(head + i) % ring.size()];
                ring.swap(grown);
                head = 0;
            }
            ring[(head + count) % ring.size()] = engine::Ref<T>(obj);
            ++count;
        }
    };

    std::recursive_mutex threadLocker_;
    std::unordered_map<std::string, Queue> poolManager_;
    std::unordered_map<std::string, Template> resources_;
    std::string path_;
};

}  // namespace vosk
