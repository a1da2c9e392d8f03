/// Component types by name, with the fields templates may set and copies carry over.
/// Register a component next to its class, in its .cpp:
///
///   ENGINE_COMPONENT(Spinner, "Spinner", ENGINE_FIELD(Spinner, speed), ENGINE_FIELD(Spinner,
///   target))
///
/// A derived type names its registered base to inherit the base's fields:
///   ENGINE_COMPONENT_BASE(BoxCollider2D, "BoxCollider2D", "Collider2D", ENGINE_FIELD(...))
///
/// Field kinds: arithmetic, bool, enums (numbers), std::string, Vector2/3, Color, Rect, Ref<T>
/// (written as a child path of the template root, resolved on load and remapped on copy), and
/// std::vector of these. Other modules add kinds by specialising engine::FieldTraits.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;

/// While a template is read: reference fields are resolved after the whole tree exists.
struct ReadContext {
    std::string templatePath;
    GameObject* root = nullptr;
    std::vector<std::function<void()>> deferred;
    std::vector<std::string>* errors = nullptr;
    void Error(const std::string& msg) const;
    /// The object at `path` under the root ("" or "." for the root itself; "/Name/..." for a root
    /// object of the scene being loaded). Null, with an error, when absent.
    GameObject* Resolve(const std::string& path, const std::string& field) const;
    std::function<GameObject*(const std::string&)> sceneLookup;
    /// The objects read go straight into a scene (not a template kept for copies): what they
    /// will draw is made ready now, as the scene loads, not on its first frame on screen.
    bool scene = false;
};

/// Called around the reading of a scene's objects, when set (by the renderer: the pictures the
/// objects read will draw are decoded together at the end, on several threads).
struct SceneReadHooks {
    static inline void (*begin)() = nullptr;
    static inline void (*end)() = nullptr;
};

/// While a tree is copied: maps each object and component of the source to its copy.
struct CopyContext {
    std::unordered_map<const Object*, Object*> map;
    /// The copy is made in a scene (not a template): as ReadContext::scene.
    bool intoScene = false;
    template <class T>
    T* Map(T* src) const {
        auto it = map.find(src);
        return it == map.end() ? src : static_cast<T*>(it->second);
    }
};

/// Enums given names with ENGINE_ENUM_NAMES (platform/core/EnumNames.h).
template <class T>
concept HasEngineEnumNames = std::is_enum_v<T> && requires(T* p) {
    EnumNamesOf(p);
};

template <class T, class = void>
struct FieldTraits {
    static void Read(T& v, const nlohmann::json& j, ReadContext&) {
        // Numbers go through the range check: a cast of 1e10 to an int, or 1e300 to a float, is
        // undefined.
        if constexpr (JsonInteger<T>)
            v = JsonToInt<T>(j);
        else if constexpr (std::is_enum_v<T> && !HasEngineEnumNames<T>)
            v = JsonToEnumNumber<T>(j);
        else if constexpr (std::is_floating_point_v<T>)
            v = JsonToFloat<T>(j);
        else
            v = j.get<T>();
    }
    static void Copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(std::vector<T>& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) throw std::runtime_error("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<T>::Read(v[i], j[i], ctx);
    }
    static void Copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(dst[i], src[i], ctx);
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component*, const nlohmann::json&, ReadContext&)> read;
    std::function<void(Component*, const Component*, CopyContext&)> copy;
};

enum PointerHook : uint32_t {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kPointerEnter = 8,
    kPointerExit = 16,
    kBeginDrag = 32,
    kDrag = 64,
    kEndDrag = 128,
};

/// The contact notices a component type overrides; physics queues and delivers only those.
enum ContactHook : uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kCollisionExit = 32,
    kAllContactHooks = 63,
};

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;
    std::string baseName;
    std::function<Component*()> create;
    std::vector<FieldInfo> fields;
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
    /// Whether the type overrides OnDestroy; true for a type made without TypeOf. The
    /// destruction of a tree looks at the components only of objects that have such a type.
    bool hasOnDestroy = true;
    /// Bits of PointerHook for the pointer hooks the type overrides (event routing looks for
    /// the nearest object that handles an event, as the UI toolkit expects).
    uint32_t pointerHooks = 0;
    bool HandlesPointer(uint32_t hook) const { return (pointerHooks & hook) != 0; }
    /// Bits of ContactHook; all of them for a type made without TypeOf.
    uint8_t contactHooks = kAllContactHooks;
    bool registered = false;
    /// The UI toolkit's kind bits of the type (engine::kinds), worked out on first use and
    /// kept here: the layout and drawing look them up for every component every frame.
    mutable uint16_t kindBits = 0;
    mutable bool kindBitsKnown = false;

    /// The field by name here or in a base; nullptr when unknown.
    const FieldInfo* FindField(const std::string& field) const;
    /// Whether this type or one of its registered bases is named `typeName`.
    bool IsA(const std::string& typeName) const;
    /// Copies every registered field of src (same type) into dst.
    void CopyFields(Component* dst, const Component* src, CopyContext& ctx) const;
    void SetOwnerType(Component* c) const { c->type_ = this; }
};

/// The registered type by name, or nullptr.
const ComponentType* FindComponentType(const std::string& name);

namespace detail {
void RegisterTypeName(ComponentType* t);
std::string Demangle(const char* mangled);
}  // namespace detail

/// The one type record of T; filled from T's hooks, named when registered.
template <class T>
ComponentType& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static ComponentType t = [] {
        ComponentType ct;
        ct.name = detail::Demangle(typeid(T).name());
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            ct.create = [] { return static_cast<Component*>(new T()); };
        ct.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        ct.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        ct.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        // A type that makes the hook protected or private has declared it: it hears it.
        if constexpr (requires { &T::OnDestroy; })
            ct.hasOnDestroy = !std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>;
        using PH = void (Component::*)(PointerEventData&);
        ct.pointerHooks = (std::is_same_v<decltype(&T::OnPointerDown), PH> ? 0u : kPointerDown) |
                          (std::is_same_v<decltype(&T::OnPointerUp), PH> ? 0u : kPointerUp) |
                          (std::is_same_v<decltype(&T::OnPointerClick), PH> ? 0u : kPointerClick) |
                          (std::is_same_v<decltype(&T::OnPointerEnter), PH> ? 0u : kPointerEnter) |
                          (std::is_same_v<decltype(&T::OnPointerExit), PH> ? 0u : kPointerExit) |
                          (std::is_same_v<decltype(&T::OnBeginDrag), PH> ? 0u : kBeginDrag) |
                          (std::is_same_v<decltype(&T::OnDrag), PH> ? 0u : kDrag) |
                          (std::is_same_v<decltype(&T::OnEndDrag), PH> ? 0u : kEndDrag);
        using TH = void (Component::*)(Collider2D*);
        using CH = void (Component::*)(const Collision2D&);
        ct.contactHooks = static_cast<uint8_t>(
            (std::is_same_v<decltype(&T::OnTriggerEnter2D), TH> ? 0u : unsigned{kTriggerEnter}) |
            (std::is_same_v<decltype(&T::OnTriggerStay2D), TH> ? 0u : unsigned{kTriggerStay}) |
            (std::is_same_v<decltype(&T::OnTriggerExit2D), TH> ? 0u : unsigned{kTriggerExit}) |
            (std::is_same_v<decltype(&T::OnCollisionEnter2D), CH> ? 0u
                                                                  : unsigned{kCollisionEnter}) |
            (std::is_same_v<decltype(&T::OnCollisionStay2D), CH> ? 0u : unsigned{kCollisionStay}) |
            (std::is_same_v<decltype(&T::OnCollisionExit2D), CH> ? 0u : unsigned{kCollisionExit}));
        return ct;
    }();
    return t;
}

template <class C, class M>
FieldInfo MakeField(const char* name, M C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component* c, const nlohmann::json& j, ReadContext& ctx) {
        FieldTraits<M>::Read(static_cast<C*>(c)->*member, j, ctx);
    };
    f.copy = [member](Component* d, const Component* s, CopyContext& ctx) {
        FieldTraits<M>::Copy(static_cast<C*>(d)->*member, static_cast<const C*>(s)->*member, ctx);
    };
    return f;
}

/// A field of an object held by the component (a part with settings of its own), read and
/// copied under its own name on the component: templates keep naming the setting as before the
/// part took it. `part` reaches the part from the component, const or not.
template <class C, class Part, class M, class Get>
FieldInfo MakePartField(const char* name, Get part, M Part::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [part, member](Component* c, const nlohmann::json& j, ReadContext& ctx) {
        FieldTraits<M>::Read(part(*static_cast<C*>(c)).*member, j, ctx);
    };
    f.copy = [part, member](Component* d, const Component* s, CopyContext& ctx) {
        FieldTraits<M>::Copy(part(*static_cast<C*>(d)).*member,
                             part(*static_cast<const C*>(s)).*member, ctx);
    };
    return f;
}

template <class T>
bool RegisterComponent(const char* name, std::vector<FieldInfo> fields, const char* baseName = "") {
    ComponentType& t = TypeOf<T>();
    t.name = name;
    t.baseName = baseName;
    t.fields = std::move(fields);
    t.registered = true;
    detail::RegisterTypeName(&t);
    return true;
}

/// A field read and copied through a public getter and setter (value kinds only, not Ref<T>),
/// for components whose state lives behind accessors: the setter's side effects apply.
template <class C, class G, class S>
FieldInfo MakeProperty(const char* name, G getter, S setter) {
    using T = std::decay_t<std::invoke_result_t<G, const C&>>;
    FieldInfo f;
    f.name = name;
    f.read = [getter, setter](Component* c, const nlohmann::json& j, ReadContext& ctx) {
        T v = (static_cast<C*>(c)->*getter)();
        FieldTraits<T>::Read(v, j, ctx);
        (static_cast<C*>(c)->*setter)(v);
    };
    f.copy = [getter, setter](Component* d, const Component* s, CopyContext& ctx) {
        T v{};
        FieldTraits<T>::Copy(v, (static_cast<const C*>(s)->*getter)(), ctx);
        (static_cast<C*>(d)->*setter)(v);
    };
    return f;
}

#define ENGINE_PROPERTY(Class, name, getter, setter) \
    ::engine::MakeProperty<Class>(name, &Class::getter, &Class::setter)
#define ENGINE_FIELD(Class, member) ::engine::MakeField(#member, &Class::member)
/// `member` of the part that `Class::accessor()` returns (const and non-const overloads).
#define ENGINE_PART_FIELD(Class, accessor, Part, member) \
    ::engine::MakePartField<Class>(                      \
        #member, [](auto& c) -> auto& { return c.accessor(); }, &Part::member)
#define ENGINE_COMPONENT(Class, Name, ...)                         \
    [[maybe_unused]] static const bool engine_registered_##Class = \
        ::engine::RegisterComponent<Class>(Name, std::vector<::engine::FieldInfo>{__VA_ARGS__})
#define ENGINE_COMPONENT_BASE(Class, Name, BaseName, ...)                                       \
    [[maybe_unused]] static const bool engine_registered_##Class =                              \
        ::engine::RegisterComponent<Class>(Name, std::vector<::engine::FieldInfo>{__VA_ARGS__}, \
                                           BaseName)

// JSON forms of the value types: [x, y(, z)] or {"x":..}; colours also "#RRGGBB(AA)".
void from_json(const nlohmann::json& j, Vector2& v);
void from_json(const nlohmann::json& j, Vector3& v);
void from_json(const nlohmann::json& j, Color& c);
void from_json(const nlohmann::json& j, Rect& r);
void to_json(nlohmann::json& j, const Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void to_json(nlohmann::json& j, const Color& c);
void to_json(nlohmann::json& j, const Rect& r);

}  // namespace engine
