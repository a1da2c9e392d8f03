/// The record of one pickup template, set on its body. Pickups read `type` and `path`,
/// collection reads `amount` and `duration`; the rest rides along for the template.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"
#include "platform/core/ComponentType.h"
#include "units/ItemType.h"

namespace vosk {

struct ItemData {
    int id = 0;
    std::string name;
    /// The pickup template's name in its pool folder.
    std::string path;
    ItemType type = ItemType::NONE;
    int level = 0;
    float amount = 0;
    /// Seconds.
    float duration = 0;
    std::string value;
    int dropRate = 0;
    int cost = 0;
};

template <>
struct EnumMembers<ItemType> {
    static constexpr ItemType values[] = {
        ItemType::NONE, ItemType::STAMINA, ItemType::WEAPON,    ItemType::MAGNETIC, ItemType::SHOES,
        ItemType::COIN, ItemType::BREAD,   ItemType::CONFUSION, ItemType::DARKNESS};
};

VOSK_JSON_RECORD(ItemData, id, name, path, type, level, amount, duration, value, dropRate, cost)

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::ItemData> {
    static void Read(vosk::ItemData& v, const nlohmann::json& j, ReadContext&) {
        if (!j.is_object()) throw std::runtime_error("an item record is an object");
        vosk::ReadRecord(j, v);
    }
    static void Copy(vosk::ItemData& dst, const vosk::ItemData& src, CopyContext&) { dst = src; }
};

}  // namespace engine
