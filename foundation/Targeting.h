/// Targeting geometry: the nearest targets of a target map, flanking, angles and facings.
///
/// A target map is a map from side to a map from ID to a target pointer (the recognition,
/// weapon and turret lists), each target filed under its own side and ID; the searches walk it
/// in its own order and never change it. A target is anything whose transform() has a
/// position(); sides compare by their numbers. Distances are in three dimensions, angles in
/// degrees.
#pragma once
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/FaceDirection.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace vosk {

struct Targeting {
    /// A target counts only when strictly nearer than this.
    static constexpr float targetSearchRange = 100;

    template <class Targets>
    using TargetOf = typename Targets::mapped_type::mapped_type;

    /// The nearest target under 100 units, or nullptr; ties go to the one met first.
    template <class Targets>
    static TargetOf<Targets> GetClosestTransform(engine::Vector3 point, const Targets& targets) {
        TargetOf<Targets> best = nullptr;
        float limit = targetSearchRange;
        Placer placer;
        for (const auto& [side, inner] : targets) ClosestIn(point, inner, best, limit, placer);
        return best;
    }

    /// Up to `count` targets under 100 units, nearest first, into `out` (emptied first): the
    /// nearest, then the nearest of the rest, and so on.
    template <class Targets>
    static void GetClosestTransform(int count, engine::Vector3 point, const Targets& targets,
                                    std::vector<TargetOf<Targets>>& out) {
        out.clear();
        Placer placer;
        // A target taken is skipped from then on, as if removed from a copy of the map.
        for (int n = 0; n < count; ++n) {
            TargetOf<Targets> best = nullptr;
            float limit = targetSearchRange;
            for (const auto& [side, inner] : targets) {
                for (const auto& entry : inner) {
                    if (!entry.second || IsTaken(out, entry.second)) continue;
                    float d = engine::Vector3::Distance(point, PositionOf(entry.second, placer));
                    if (d < limit) {
                        best = entry.second;
                        limit = d;
                    }
                }
            }
            if (!best) return;
            out.push_back(best);
        }
    }
    template <class Targets>
    static std::vector<TargetOf<Targets>> GetClosestTransform(int count, engine::Vector3 point,
                                                              const Targets& targets) {
        std::vector<TargetOf<Targets>> out;
        GetClosestTransform(count, point, targets, out);
        return out;
    }

    /// With targets of two or more sides, the nearest under 100 units of the lowest-numbered
    /// side alone (PLAYER before ZOMBIE before OBSTACLE), or nullptr even when another side has
    /// one that near; with one side or none, GetClosestTransform.
    template <class Targets>
    static TargetOf<Targets> GetPriorityClosestTransform(engine::Vector3 point,
                                                         const Targets& targets) {
        const typename Targets::mapped_type* chosen = PrioritySide(targets);
        if (!chosen) return GetClosestTransform(point, targets);
        TargetOf<Targets> best = nullptr;
        float limit = targetSearchRange;
        Placer placer;
        ClosestIn(point, *chosen, best, limit, placer);
        return best;
    }

    /// Whether GetPriorityClosestTransform finds a target (any that it weighs under 100 units
    /// will do, so the walk ends at the first).
    template <class Targets>
    static bool HasPriorityTarget(engine::Vector3 point, const Targets& targets) {
        Placer placer;
        auto anyIn = [&](const auto& inner) {
            for (const auto& entry : inner)
                if (entry.second &&
                    engine::Vector3::Distance(point, PositionOf(entry.second, placer)) <
                        targetSearchRange)
                    return true;
            return false;
        };
        if (const typename Targets::mapped_type* chosen = PrioritySide(targets))
            return anyIn(*chosen);
        for (const auto& [side, inner] : targets)
            if (anyIn(inner)) return true;
        return false;
    }

    /// Whether the targets nearer than `closeDistance` stand on both sides of `point`: the
    /// first such target's angle against each later one's differs by more than 90 degrees
    /// (their difference when the two angles have the same sign, else their sum).
    template <class Targets>
    static bool IsCloseDistanceTwoObject(engine::Vector3 point, float closeDistance,
                                         const Targets& targets) {
        bool haveFirst = false;
        float first = 0;
        Placer placer;
        for (const auto& [side, inner] : targets) {
            for (const auto& entry : inner) {
                if (!entry.second) continue;
                engine::Vector3 at = PositionOf(entry.second, placer);
                if (!(engine::Vector3::Distance(point, at) < closeDistance)) continue;
                float a = GetAngle(engine::Vector2(point), engine::Vector2(at));
                if (!haveFirst) {
                    first = a;
                    haveFirst = true;
                    continue;
                }
                float diff = (first < 0) == (a < 0) ? first - a : first + a;
                if (std::abs(diff) > 90) return true;
            }
        }
        return false;
    }

    /// The angle from the x axis to `to - from`, 0 to 180, negative when `to` lies lower than
    /// `from`; 0 when the points coincide.
    static float GetAngle(engine::Vector2 from, engine::Vector2 to);
    /// `angle` turned by 90 degrees to the left (counter-clockwise) or right, kept in -180..180.
    static float GetPerpendicularAngle(float angle, bool left);
    /// BACK above 45 and below 135, RIGHT above -45 up to 45, FORWARD above -135 up to -45,
    /// otherwise LEFT.
    static FaceDirection GetDirection(float angle);
    /// RIGHT from -90 up to but not including 90, otherwise LEFT.
    static FaceDirection GetDirectionSide(float angle);

private:
    /// With targets of two or more sides, those of the lowest-numbered side (a side replaces
    /// the choice when the choice is NONE or its number is lower); otherwise nullptr: all.
    template <class Targets>
    static const typename Targets::mapped_type* PrioritySide(const Targets& targets) {
        int present = 0;
        int choice = 0;  // NONE
        const typename Targets::mapped_type* chosen = nullptr;
        for (const auto& [side, inner] : targets) {
            if (inner.empty()) continue;
            ++present;
            int number = static_cast<int>(side);
            if (choice == 0 || number < choice) {
                choice = number;
                chosen = &inner;
            }
        }
        return present < 2 ? nullptr : chosen;
    }
    /// World positions over a search: targets mostly share a parent (a battle field's units),
    /// whose placement is worked out once instead of up the whole chain for each, and kept for
    /// the next search while the chain's stamp says it has not moved (every unit searches each
    /// step). The same sums as Transform::position, in the same order.
    struct Placer {
        static constexpr int kDepth = 8;  // deeper chains add their z up the chain each time
        struct Chain {
            const engine::Transform* parent = nullptr;
            uint64_t stamp = 0;
            engine::Affine2D toWorld;
            int depth = 0;  // of zs; kDepth + 1: too deep
            float zs[kDepth] = {};
        };
        const engine::Transform* parent = nullptr;
        const Chain* chain = nullptr;
        static Chain& Kept() {
            static Chain kept;
            return kept;
        }
        static void Fill(Chain& c, const engine::Transform* p, uint64_t stamp) {
            c.parent = p;
            c.stamp = stamp;
            c.toWorld = p->localToWorld();
            c.depth = 0;
            for (const engine::Transform* q = p; q; q = q->parent()) {
                if (c.depth == kDepth) {
                    c.depth = kDepth + 1;
                    break;
                }
                c.zs[c.depth++] = q->localPosition().z;
            }
        }
        engine::Vector3 At(const engine::Transform& t) {
            const engine::Transform* p = t.parent();
            if (!p) return t.position();
            if (p != parent) {
                parent = p;
                Chain& kept = Kept();
                const uint64_t stamp = p->worldStamp();
                // Stamp 0: never placed since made, so a new transform where a gone one was
                // cannot pass for it.
                if (kept.parent != p || kept.stamp != stamp || stamp == 0) Fill(kept, p, stamp);
                chain = &kept;
            }
            const engine::Vector3 local = t.localPosition();
            const engine::Vector2 xy = chain->toWorld.Apply(engine::Vector2(local));
            float z = local.z;
            if (chain->depth <= kDepth)
                for (int i = 0; i < chain->depth; ++i) z += chain->zs[i];
            else
                for (const engine::Transform* q = p; q; q = q->parent()) z += q->localPosition().z;
            return {xy.x, xy.y, z};
        }
    };
    /// A target's world position: `target->transform().position()`.
    template <class P>
    static engine::Vector3 PositionOf(const P& target, Placer& placer) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(target->transform())>,
                                     engine::Transform>)
            return placer.At(target->transform());
        else
            return target->transform().position();
    }
    template <class Inner, class P>
    static void ClosestIn(engine::Vector3 point, const Inner& inner, P& best, float& limit,
                          Placer& placer) {
        for (const auto& entry : inner) {
            if (!entry.second) continue;
            float d = engine::Vector3::Distance(point, PositionOf(entry.second, placer));
            if (d < limit) {
                best = entry.second;
                limit = d;
            }
        }
    }
    template <class P>
    static bool IsTaken(const std::vector<P>& taken, const P& target) {
        for (const P& t : taken)
            if (t == target) return true;
        return false;
    }
};

}  // namespace vosk
