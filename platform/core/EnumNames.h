/// Enum fields in templates may be written as their number or their name:
///   ENGINE_ENUM_NAMES(DrawMode, {{DrawMode::Simple, "Simple"}, {DrawMode::Tiled, "Tiled"}})
/// defines the JSON reader for the enum (in the enum's namespace). A number must be one of the
/// named members.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/JsonNumber.h"

// Expands to two inline functions for an enum: a table of its named members and a JSON reader that
// searches it. The pointer parameter of EnumNamesOf is never read; it only selects the overload,
// and its presence satisfies HasEngineEnumNames, which sends FieldTraits to j.get and so to this
// reader. The table is variadic because the commas inside its braces would otherwise split it into
// several macro arguments. Numbers and names are both matched from the front, so the first of two
// equal entries wins. A value that matches nothing throws and leaves the target as it was.
#define ENGINE_ENUM_NAMES(Enum, ...)                                                \
    inline const std::vector<std::pair<Enum, const char*>>& EnumNamesOf(Enum*) {    \
        static const std::vector<std::pair<Enum, const char*>> names = __VA_ARGS__; \
        return names;                                                               \
    }                                                                               \
    inline void from_json(const nlohmann::json& j, Enum& e) {                       \
        if (j.is_number()) {                                                        \
            auto n = ::engine::JsonToEnumNumber<Enum>(j);                           \
            for (auto& [v, name] : EnumNamesOf(static_cast<Enum*>(nullptr)))        \
                if (v == n) {                                                       \
                    e = v;                                                          \
                    return;                                                         \
                }                                                                   \
            throw std::out_of_range("no " #Enum " is numbered " + j.dump());        \
        }                                                                           \
        std::string s = j.get<std::string>();                                       \
        for (auto& [v, n] : EnumNamesOf(static_cast<Enum*>(nullptr)))               \
            if (s == n) {                                                           \
                e = v;                                                              \
                return;                                                             \
            }                                                                       \
        throw std::runtime_error("unknown " #Enum " '" + s + "'");                  \
    }
