/// The arena record as the shared arena service and its clients exchange it: one participant's
/// id, rank, fight lock stamp, level, name and deployment. Header-only, so the service shares it
/// without linking the engine. Keys are written in one fixed order (id, rank, fightingTime,
/// level, nickName, characterDatas; a cell: key, id, level, statData {atk, hp, cri}).
#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine::arena {

struct Cell {
    std::string key;
    int id = 0;
    int level = 0;
    int atk = 0;
    int hp = 0;
    int cri = 0;
    bool operator==(const Cell&) const = default;
};

struct Record {
    std::string id;
    int64_t rank = 0;
    int64_t fightingTime = 0;
    int level = 0;
    /// None is written as null, as the game writes a missing text.
    std::optional<std::string> nickName;
    std::map<std::string, Cell> characterDatas;
    bool operator==(const Record&) const = default;
};

inline nlohmann::ordered_json CellToJson(const Cell& c) {
    nlohmann::ordered_json j;
    j["key"] = c.key;
    j["id"] = c.id;
    j["level"] = c.level;
    j["statData"] = {{"atk", c.atk}, {"hp", c.hp}, {"cri", c.cri}};
    return j;
}

inline nlohmann::ordered_json CellsToJson(const std::map<std::string, Cell>& cells) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, cell] : cells) j[key] = CellToJson(cell);
    return j;
}

inline nlohmann::ordered_json RecordToJson(const Record& r) {
    nlohmann::ordered_json j;
    j["id"] = r.id;
    j["rank"] = r.rank;
    j["fightingTime"] = r.fightingTime;
    j["level"] = r.level;
    j["nickName"] = r.nickName ? nlohmann::ordered_json(*r.nickName) : nullptr;
    j["characterDatas"] = CellsToJson(r.characterDatas);
    return j;
}

namespace detail {
template <class Json, class T>
bool ReadInt(const Json& j, const char* name, T& out) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return true;  // absent: the default stays
    if (!it->is_number_integer()) return false;
    if constexpr (sizeof(T) < sizeof(int64_t)) {
        const int64_t v = it->template get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<T>(v);
    } else {
        if (it->is_number_unsigned() && it->template get<uint64_t>() > INT64_MAX) return false;
        out = it->template get<int64_t>();
    }
    return true;
}
}  // namespace detail

/// A cell from its JSON object; none when a field has the wrong type or is out of range.
/// `key` is the map key the cell is stored under when the object names none.
template <class Json>
std::optional<Cell> CellFromJson(const Json& j, const std::string& key) {
    if (!j.is_object()) return std::nullopt;
    Cell c;
    c.key = key;
    if (auto it = j.find("key"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        c.key = it->template get<std::string>();
    }
    if (!detail::ReadInt(j, "id", c.id) || !detail::ReadInt(j, "level", c.level))
        return std::nullopt;
    if (auto it = j.find("statData"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) return std::nullopt;
        if (!detail::ReadInt(*it, "atk", c.atk) || !detail::ReadInt(*it, "hp", c.hp) ||
            !detail::ReadInt(*it, "cri", c.cri))
            return std::nullopt;
    }
    return c;
}

template <class Json>
std::optional<std::map<std::string, Cell>> CellsFromJson(const Json& j) {
    if (j.is_null()) return std::map<std::string, Cell>{};
    if (!j.is_object()) return std::nullopt;
    std::map<std::string, Cell> cells;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto cell = CellFromJson(it.value(), it.key());
        if (!cell) return std::nullopt;
        cells[it.key()] = *cell;
    }
    return cells;
}

/// A record from its JSON object; none when it is not one or a field has the wrong type.
template <class Json>
std::optional<Record> RecordFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    Record r;
    if (auto it = j.find("id"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        r.id = it->template get<std::string>();
    }
    if (!detail::ReadInt(j, "rank", r.rank) ||
        !detail::ReadInt(j, "fightingTime", r.fightingTime) ||
        !detail::ReadInt(j, "level", r.level))
        return std::nullopt;
    if (auto it = j.find("nickName"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return std::nullopt;
        r.nickName = it->template get<std::string>();
    }
    if (auto it = j.find("characterDatas"); it != j.end()) {
        auto cells = CellsFromJson(*it);
        if (!cells) return std::nullopt;
        r.characterDatas = std::move(*cells);
    }
    return r;
}

}  // namespace engine::arena
