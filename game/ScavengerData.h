/// A scavenger destination: how long the run takes, which cleared wave opens it, the lowest
/// survivor level it takes, the food it costs and the coins and resources it brings back.
/// Read from the scene's settings; the picture by its resource path.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/render/Sprite.h"

namespace vosk {

struct ScavengerData {
    engine::SpritePtr bgSprite;
    int id = 0;
    /// Seconds away.
    int duration = 0;
    /// The cleared wave needed; 0 marks a destination that needs a newer version.
    int unlockStage = 0;
    int coinMinDrop = 0, coinMaxDrop = 0, coinDropStep = 0;
    /// Coins that stand for an hour's food in the early-finish price.
    int defaultCoin = 0;
    int characterLevel = 0;
    /// Resource draws, each a percentage of the producing building's amount.
    int resourceMin = 0, resourceMax = 0, resourceStep = 0;
    /// Food per survivor and hour, as a percentage of the farm's production amount.
    int foodPerCharacterHour = 0;
};

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::ScavengerData> {
    static void Read(vosk::ScavengerData& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            if (ctx.errors) ctx.errors->push_back("scavenger destination: expected an object");
            return;
        }
        auto num = [&](const char* key, int& out) {
            auto it = j.find(key);
            if (it == j.end()) return;
            try {
                out = JsonToInt<int>(*it);
            } catch (const std::exception& e) {
                if (ctx.errors)
                    ctx.errors->push_back(std::string("scavenger destination ") + key + ": " +
                                          e.what());
            }
        };
        num("id", v.id);
        num("duration", v.duration);
        num("unlockStage", v.unlockStage);
        num("coinMinDrop", v.coinMinDrop);
        num("coinMaxDrop", v.coinMaxDrop);
        num("coinDropStep", v.coinDropStep);
        num("defaultCoin", v.defaultCoin);
        num("characterLevel", v.characterLevel);
        num("resourceMin", v.resourceMin);
        num("resourceMax", v.resourceMax);
        num("resourceStep", v.resourceStep);
        num("foodPerCharacterHour", v.foodPerCharacterHour);
        if (auto it = j.find("bgSprite"); it != j.end() && it->is_string())
            v.bgSprite = engine::Sprite::Load(it->get<std::string>());
    }
    static void Copy(vosk::ScavengerData& dst, const vosk::ScavengerData& src, CopyContext&) {
        dst = src;
    }
};
