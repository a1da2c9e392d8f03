/// The game's switches units follow wherever they fight, with or without a scene manager: the
/// scene the game is heading to, the developer switches, the tutorial flag, the coin drops and
/// the wallet, the critical-hit look and the arena and explore settings. The game installs its
/// rules when its manager wakes and takes them away when it goes; with none installed each read
/// answers as a unit does with no game running (the defaults below). Main thread only.
#pragma once
#include <cstdint>
#include <optional>

#include "foundation/SceneId.h"
#include "platform/core/Math.h"
#include "units/Cheat.h"

namespace vosk {

class UnitRules {
public:
    virtual ~UnitRules() = default;

    /// The installed rules, else the built-in ones of no game.
    static UnitRules& Current();
    /// The installed rules, or null.
    static UnitRules* Installed();
    /// Installs `rules` in place of any earlier ones.
    static void Install(UnitRules* rules);
    /// Takes `rules` away; others installed since in their place stay.
    static void Uninstall(const UnitRules* rules);

    /// The scene the game is showing or loading (units ask it also while a scene loads); with
    /// no game, the shown scene.
    virtual SceneId TargetScene() const;
    /// The developer switch `type` is on.
    virtual bool IsCheat(Cheat::Type /*type*/) const { return false; }
    /// The scripted tutorial runs.
    virtual bool IsTutorial() const { return false; }
    /// A fallen zombie drops its pickup now (asked once per pickup); with no game none drops.
    virtual bool IsCoinDrop() const { return false; }
    /// Adds picked-up coins to the player's wallet; false when no game keeps one.
    virtual bool ChargeCoin(int /*coins*/) { return false; }
    /// The tint of a critical hit's effect.
    virtual engine::Color CriColor() const { return engine::Color{0.7f, 0, 0, 1}; }

    /// The factors the arena puts on a survivor's attack and health.
    struct ArenaBuff {
        float atk = 1.0f;
        float hp = 2.0f;
    };
    virtual ArenaBuff ArenaCharacterBuff() const { return {}; }

    /// What an explore hit outline stops at and how many bodies it reports; none: the
    /// collider keeps its own settings.
    struct ExploreHit {
        uint32_t layerMask = 0;
        int count = 0;
    };
    virtual std::optional<ExploreHit> ExploreHitSettings() const { return std::nullopt; }
};

}  // namespace vosk
