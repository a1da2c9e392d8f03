/// World-space geometry of one collider: a circle or up to many convex pieces, as Box2D shapes
/// placed with the identity transform. Held in place by its Collider2D and rebuilt from the
/// collider's fields and transform; Physics2D reads it. Internal to the engine's physics
/// (includes Box2D).
///
/// Sections: the shape; building (circle, convex pieces, polygon decomposition); queries.
#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct ColliderShape {
    enum class Kind : uint8_t { None, Circle, Polygons };

    // A piece past the first, with its box (Finish) for the overlap tests.
    struct MorePiece {
        b2PolygonShape poly;
        b2AABB box{};
    };
    // Pieces past the first. First, and one list: a collider's destruction reads its pointer
    // and nothing else here, on the line it reads of the collider's own fields.
    std::vector<MorePiece> more;
    Kind kind = Kind::None;
    b2CircleShape circle;
    // Pieces: the first in place (a box or a convex polygon needs no allocation), the others in
    // `more`; only the first `polyCount` are in use.
    b2PolygonShape firstPoly;
    int polyCount = 0;
    b2AABB firstBox{};  // the first piece's, when there are several
    b2AABB aabb{};
    float z = 0;     // world z of the owner, for picking the nearest collider
    Vector2 anchor;  // world centre of the collider's offset, for shapeless colliders

    bool empty() const { return kind == Kind::None; }
    int pieceCount() const {
        return kind == Kind::Circle ? 1 : kind == Kind::Polygons ? polyCount : 0;
    }
    const b2Shape& piece(int i) const {
        return kind == Kind::Circle ? static_cast<const b2Shape&>(circle) : Poly(i);
    }
    const b2PolygonShape& Poly(int i) const {
        return i == 0 ? firstPoly : more[static_cast<size_t>(i - 1)].poly;
    }
    b2PolygonShape& Poly(int i) {
        return i == 0 ? firstPoly : more[static_cast<size_t>(i - 1)].poly;
    }
    /// The box of piece `i` of several.
    const b2AABB& PieceBox(int i) const {
        return i == 0 ? firstBox : more[static_cast<size_t>(i - 1)].box;
    }
    b2AABB& PieceBox(int i) { return i == 0 ? firstBox : more[static_cast<size_t>(i - 1)].box; }

    // ---- building ----
    /// Forgets the shape; keeps the storage for the next build.
    void Clear();
    /// A circle; ignored (no shape) unless the radius is positive and everything finite.
    void SetCircle(Vector2 centre, float radius);
    /// Adds the convex hull of up to b2_maxPolygonVertices world points as a piece; points that
    /// collapse to a line or a point (or are not finite) add nothing.
    void AddConvex(const Vector2* points, int count);
    /// Adds a piece AddConvex found clean: counter-clockwise, every corner turning left, with
    /// `len[i]` the length of the edge from point i; nothing when its area is too small.
    void AddClean(const Vector2* points, const float* len, int count);
    /// Computes the box around the pieces (and each piece's, when there are several); a shape
    /// with non-finite numbers becomes empty.
    void Finish(float worldZ);

    /// Splits a simple polygon (either winding, any shape) into convex pieces of at most
    /// b2_maxPolygonVertices points: `outPoints` holds them back to back, `outCounts` their
    /// sizes. Degenerate or non-finite input gives no pieces. `scratch` is reused storage.
    struct Scratch {
        std::vector<Vector2> pts;
        std::vector<int> ring;
        std::vector<int> diagonals;  // pairs of point indices
        struct Piece {
            int n = 0;
            int idx[b2_maxPolygonVertices];
            bool alive = true;
        };
        std::vector<Piece> pieces;
        // Which piece has each directed edge (a * n + b), valid where the stamp is this call's.
        std::vector<int> edgePiece;
        std::vector<uint32_t> edgeStamp;
        uint32_t stamp = 0;
        // The pieces of a fan outline that had to take the general split.
        std::vector<Vector2> split;
        std::vector<int> splitCounts;
    };
    static void Decompose(const std::vector<Vector2>& points, Scratch& scratch,
                          std::vector<Vector2>& outPoints, std::vector<int>& outCounts);
    /// The same for an outline cast as a fan of rays from `centre` (every point seen from it
    /// in turn, once round): the pieces are runs of its triangles from the centre, found in
    /// one pass. An outline that is not one is split as by Decompose.
    static void DecomposeFan(const std::vector<Vector2>& points, Vector2 centre, Scratch& scratch,
                             std::vector<Vector2>& outPoints, std::vector<int>& outCounts);
    /// Adds the pieces of an outline of world points cast as a fan of rays from `centre` (see
    /// DecomposeFan), split and made into shapes in one pass: the pieces AddConvex would make
    /// of DecomposeFan's. An outline that is not one is split as by Decompose.
    void AddFan(const std::vector<Vector2>& points, Vector2 centre, Scratch& scratch);

    // ---- queries (world space) ----
    bool TestPoint(Vector2 p) const;
    /// First crossing of the segment p1 -> p2 with the outline: fraction along it and normal.
    bool RayCast(Vector2 p1, Vector2 p2, float& fraction, Vector2& normal) const;
    /// The nearest point of the shape to `p`; `p` itself when inside. Needs a shape.
    Vector2 ClosestPoint(Vector2 p) const;
    /// Whether the two shapes touch or overlap.
    bool Overlaps(const ColliderShape& o) const;
    /// A contact point and the normal pointing from this shape toward `o`, for shapes that
    /// Overlaps found touching.
    void Contact(const ColliderShape& o, Vector2& point, Vector2& normal) const;
};

}  // namespace engine
