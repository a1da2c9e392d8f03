/// The pooled missile that weapons, turrets and bombs fire.
/// STAND-IN: a shot only stores its damage and critical flag and shows the projectile; nothing
/// flies, hits or returns to a pool, until the projectile rules are built.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vosk {

class HPObject;

class Projectile : public engine::Component {
public:
    int damage = 0;
    bool isCri = false;
    bool complete = false;

    /// At a target (weapons that aim at the figure itself).
    virtual void Shoot(HPObject* target, int damage, bool isCri);
    /// From one point to another (turrets).
    virtual void Shoot(engine::Vector3 from, engine::Vector3 to, int damage, bool isCri);
    /// By angle, degrees from the +x axis (weapons).
    virtual void Shoot(float angle, int damage, bool isCri);
};

}  // namespace vosk
