/// Stored JSON form of the game's records: keys are field names in declaration order, enums are
/// numbers, map keys are texts (decimal for number keys, member names for enum keys).
/// Reading fills a record that its constructor made: absent keys keep their values, unknown keys
/// are ignored, maps are merged key by key, lists receive the stored entries after their own.
/// A value of the wrong kind throws JsonRecordError, as does a number outside its field's range or
/// an enum number (value or map key) naming no member, so a damaged record is never half-trusted.
///
///   struct Foo { int a = 1; std::vector<int> b; };
///   VOSK_JSON_RECORD(Foo, a, b)   // next to the record, in its namespace
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/OrderedMap.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Math.h"

namespace vosk {

/// The written JSON keeps keys in field order.
using Json = nlohmann::ordered_json;

class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Names of an enum's members for map keys; specialise next to the enum.
template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};
/// The members of an enum stored by number only; specialise next to the enum, so a stored number
/// that names no member is refused.
template <class E>
struct EnumMembers;  // static constexpr E values[] = {...};

namespace json {

template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;
template <class T>
concept Enum = std::is_enum_v<T>;
template <class T>
concept HasEnumNames = requires {
    EnumNames<T>::values;
};
template <class T>
concept HasEnumMembers = requires {
    EnumMembers<T>::values;
};

/// Whether `e` is one of the enum's members (by its names, else by its member list).
template <Enum E>
bool IsMember(E e) {
    if constexpr (HasEnumNames<E>) {
        for (const auto& [v, name] : EnumNames<E>::values)
            if (v == e) return true;
    } else {
        for (E v : EnumMembers<E>::values)
            if (v == e) return true;
    }
    return false;
}

template <class T>
struct IsSeq : std::false_type {};
template <class T, class A>
struct IsSeq<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsSeq<std::deque<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V>
struct IsMap<OrderedMap<K, V>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] inline void Fail(std::string_view what) {
    throw JsonRecordError(std::string(what));
}

/// The failure for a number that does not fit (`why` from engine::TryJsonToInt or TryJsonToFloat).
[[noreturn]] inline void WrongNumber(std::string_view why, const char* key) {
    std::string want = why == "not a number"         ? "a number"
                       : why == "not a whole number" ? "a whole number"
                                                     : "in range";
    Fail(std::string("\"") + key + "\" is not " + want);
}

/// A float written with its shortest decimal form (0.1f is 0.1, not 0.10000000149).
inline double FloatForJson(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

// --- Map keys -------------------------------------------------------------------------------

template <class K>
std::string KeyToText(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) {
        return k;
    } else if constexpr (HasEnumNames<K>) {
        for (const auto& [v, name] : EnumNames<K>::values)
            if (v == k) return name;
        return std::to_string(static_cast<long long>(k));
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(k);
    } else {
        static_assert(sizeof(K) == 0, "unsupported map key");
    }
}

/// The key of map `field` from its text; a text that names no key fails, naming the field.
template <class K>
K KeyFromText(const std::string& s, const char* field) {
    if constexpr (std::is_same_v<K, std::string>) {
        return s;
    } else if constexpr (std::is_integral_v<K> || Enum<K>) {
        if constexpr (HasEnumNames<K>) {
            for (const auto& [v, name] : EnumNames<K>::values)
                if (s == name) return v;
        }
        using U = std::conditional_t<Enum<K>, std::underlying_type<K>, std::type_identity<K>>;
        typename U::type n{};
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || p != s.data() + s.size() || s.empty())
            Fail("\"" + std::string(field) + "\" has a bad map key \"" + s + "\"");
        if constexpr (Enum<K>) {
            if (!IsMember(static_cast<K>(n)))
                Fail("\"" + std::string(field) + "\" has a map key \"" + s +
                     "\" that names no member");
        }
        return static_cast<K>(n);
    } else {
        static_assert(sizeof(K) == 0, "unsupported map key");
    }
}

// --- Values -----------------------------------------------------------------------------------

template <class T>
void Write(Json& j, const T& v);
template <class J, class T>
void ReadValue(const J& j, T& v, const char* key);

template <class T>
void Write(Json& j, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        j = v;
    } else if constexpr (std::is_floating_point_v<T>) {
        j = std::is_same_v<T, float> ? FloatForJson(v) : static_cast<double>(v);
    } else if constexpr (Arithmetic<T>) {
        j = v;
    } else if constexpr (Enum<T>) {
        j = static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (IsOptional<T>::value) {
        if (v)
            Write(j, *v);
        else
            j = nullptr;
    } else if constexpr (IsSeq<T>::value) {
        j = Json::array();
        for (const auto& e : v) {
            Json item;
            Write(item, e);
            j.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        j = Json::object();
        for (const auto& [k, e] : v) Write(j[KeyToText(k)], e);
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        j = Json::object();
        Write(j["x"], v.x);
        Write(j["y"], v.y);
        Write(j["z"], v.z);
    } else {
        WriteRecord(j, v);  // found by argument-dependent lookup
    }
}

template <class J, class T>
void ReadValue(const J& j, T& v, const char* key) {
    auto wrong = [&](const char* want) { Fail(std::string("\"") + key + "\" is not " + want); };
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) wrong("true or false");
        v = j.template get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (const char* why = engine::TryJsonToFloat(j, v)) WrongNumber(why, key);
    } else if constexpr (Arithmetic<T>) {
        if (const char* why = engine::TryJsonToInt(j, v)) WrongNumber(why, key);
    } else if constexpr (Enum<T>) {
        static_assert(HasEnumNames<T> || HasEnumMembers<T>,
                      "an enum in a record needs EnumNames or EnumMembers, so that a stored number "
                      "naming no member is refused");
        std::underlying_type_t<T> n{};
        if (const char* why = engine::TryJsonToInt(j, n)) WrongNumber(why, key);
        if (!IsMember(static_cast<T>(n)))
            Fail(std::string("\"") + key + "\" has no member numbered " + std::to_string(n));
        v = static_cast<T>(n);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null())
            v.clear();
        else if (j.is_string())
            v = j.template get<std::string>();
        else
            wrong("a text");
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type inner{};
            ReadValue(j, inner, key);
            v = std::move(inner);
        }
    } else if constexpr (IsSeq<T>::value) {
        if (j.is_null()) return;
        if (!j.is_array()) wrong("a list");
        for (const auto& e : j) {
            typename T::value_type item{};
            ReadValue(e, item, key);
            v.push_back(std::move(item));
        }
    } else if constexpr (IsMap<T>::value) {
        if (j.is_null()) return;
        if (!j.is_object()) wrong("a map");
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type item{};
            ReadValue(it.value(), item, key);
            v[KeyFromText<typename T::key_type>(it.key(), key)] = std::move(item);
        }
    } else if constexpr (std::is_same_v<T, engine::Vector3>) {
        if (j.is_null()) return;
        if (!j.is_object()) wrong("a vector");
        if (auto it = j.find("x"); it != j.end()) ReadValue(*it, v.x, key);
        if (auto it = j.find("y"); it != j.end()) ReadValue(*it, v.y, key);
        if (auto it = j.find("z"); it != j.end()) ReadValue(*it, v.z, key);
    } else {
        if (j.is_null()) return;
        if (!j.is_object()) wrong("a record");
        ReadRecord(j, v);  // found by argument-dependent lookup
    }
}

/// Reads `key` of object `j` into `field` when present.
template <class J, class T>
void Read(const J& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it != j.end()) ReadValue(*it, field, key);
}

}  // namespace json

/// The record as JSON.
template <class T>
Json ToJson(const T& record) {
    Json j;
    json::Write(j, record);
    return j;
}

/// Fills `record` from `j` (see the rules at the top); throws JsonRecordError on a bad value.
template <class J, class T>
void FromJson(const J& j, T& record) {
    json::ReadValue(j, record, "record");
}

}  // namespace vosk

#define VOSK_JSON_WRITE_FIELD(f) ::vosk::json::Write(j[#f], r.f);
#define VOSK_JSON_READ_FIELD(f) ::vosk::json::Read(j, #f, r.f);
/// Declares the stored form of `Type` with these fields in this order.
#define VOSK_JSON_RECORD(Type, ...)                                                   \
    inline void WriteRecord(::vosk::Json& j, const Type& r) {                         \
        j = ::vosk::Json::object();                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_JSON_WRITE_FIELD, __VA_ARGS__)) \
    }                                                                                 \
    template <class J>                                                                \
    void ReadRecord(const J& j, Type& r) {                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_JSON_READ_FIELD, __VA_ARGS__))  \
    }
/// For records of more than 63 fields: the bodies of a hand-written WriteRecord / ReadRecord
/// (variables `j` and `r`), one group of fields at a time.
#define VOSK_JSON_WRITE_FIELDS(...) \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_JSON_WRITE_FIELD, __VA_ARGS__))
#define VOSK_JSON_READ_FIELDS(...) \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_JSON_READ_FIELD, __VA_ARGS__))
