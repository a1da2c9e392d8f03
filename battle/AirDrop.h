/// The plane of the air-drop and ground-flame skills (and of the explore skill): it flies from a
/// start point through a centre point and on, and after a start delay releases a drop every
/// `dropTerm` seconds; each drop becomes, after `dropDelay`, a line of missiles across the
/// flight path, of which only those inside `dropArea` fall. The flight moves in the physics step.
#pragma once
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace vosk {

/// The drop pattern of a plane (template setting).
struct MissileData {
    /// The missile template.
    std::string missilePath;
    /// Not read.
    float term = 0;
    /// Missiles per drop.
    int lineNum = 1;
    /// Spacing of the missiles of one drop.
    float lineDistance = 0;
    /// Seconds of flight before the first drop.
    float startDelay = 0;
    /// Seconds from a drop's release to its missiles appearing.
    float dropDelay = 0;
};

VOSK_JSON_RECORD(MissileData, missilePath, term, lineNum, lineDistance, startDelay, dropDelay)

class AirDrop : public engine::Component {
public:
    // Settings.
    engine::Rect dropArea;
    /// Share of the flight done per second.
    float speed = 1;
    float dropTerm = 1;
    MissileData missileData;
    /// Its left, right and bottom edges hold the battle flight's start points.
    engine::Rect spawnRect;
    engine::Vector3 centerPosition;
    /// How far the flight goes on past the centre.
    float distance = 0;

    // Running state.
    int damage = 0;
    float currentAngle = 0;
    engine::Vector3 currentFrom, currentTarget;
    float flyTime = 0;
    bool fly = false;
    bool isStartDrop = false;
    float moveValue = 0;

    /// A battle flight from a random start edge through the centre.
    virtual void Fly();
    void StartFly(int missileDamage);
    /// An explore flight: level from 5 units left of `position` to `flightDistance` right of it,
    /// dropping inside the square of side `flightDistance` around it.
    virtual void Fly(engine::Vector3 position, float flightDistance);
    void StartFly(int missileDamage, engine::Vector3 position, float flightDistance);
    /// Releases a drop at the local point `at`: its missiles follow after `dropDelay`.
    virtual void ReleaseDrop(engine::Vector3 at);
    /// One missile at `position` when it lies in `dropArea`.
    virtual void Drop(engine::Vector3 position);
    /// One flight step of `dt` seconds (the physics step calls it).
    void Step(float dt);
    /// The points a drop released at `at` makes, across the flight path.
    std::vector<engine::Vector3> DropPoints(engine::Vector3 at) const;

    void FixedUpdate() override;

private:
    void Launch(engine::Vector3 center, float flightDistance);
    engine::Routine Release(engine::Vector3 at);
};

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::MissileData> {
    static void Read(vosk::MissileData& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("missile data: ") + e.what());
        }
    }
    static void Copy(vosk::MissileData& dst, const vosk::MissileData& src, CopyContext&) {
        dst = src;
    }
};
