#include "platform/physics/ColliderShape.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Points closer than this are one point; keeps Box2D's edge normals well defined.
constexpr float kWeld = 1e-5f;
constexpr float kMinArea = 1e-10f;

const b2Transform& Identity() {
    static const b2Transform xf = [] {
        b2Transform t;
        t.SetIdentity();
        return t;
    }();
    return xf;
}

b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(b2Vec2 v) {
    return {v.x, v.y};
}

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Near(Vector2 a, Vector2 b) {
    return std::fabs(a.x - b.x) <= kWeld && std::fabs(a.y - b.y) <= kWeld;
}

// Turn at `b` on the way a -> b -> c, relative to the edge lengths: > 0 left, ~0 straight.
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    float len = (b - a).magnitude() * (c - b).magnitude();
    return len > 0 ? Cross(a, b, c) / len : 0.f;
}
constexpr float kStraight = 1e-6f;
// Polygons further apart than this along a face are apart, and reaching further than this into
// each other along every face overlap, whatever the rounding of the distance test (which counts
// a gap under ten epsilons as touching).
constexpr float kSureGap = 1e-3f;
// Outlines of up to this many points find the pieces' edges by a table (a line of sight's fan
// is 16).
constexpr int kEdgeTableMax = 128;

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// How far `q` lies out of `p` along p's faces (the largest gap; < 0: q reaches into every face).
// A lower bound of their distance, and for overlapping polygons minus the least push apart.
float Separation(const b2PolygonShape& p, const b2PolygonShape& q) {
    float best = -b2_maxFloat;
    for (int32 i = 0; i < p.m_count; ++i) {
        const b2Vec2 nrm = p.m_normals[i], v = p.m_vertices[i];
        float least = b2_maxFloat;
        for (int32 j = 0; j < q.m_count; ++j)
            least = std::min(least, b2Dot(nrm, q.m_vertices[j] - v));
        if (least > best) {
            best = least;
            if (best > kSureGap) return best;  // apart: no other face can undo it
        }
    }
    return best;
}

// Exact and cheaper than the general distance test where a circle is involved.
bool PiecesTouch(const b2Shape& a, const b2Shape& b) {
    const bool ca = a.m_type == b2Shape::e_circle, cb = b.m_type == b2Shape::e_circle;
    if (ca && cb) {
        const auto& x = static_cast<const b2CircleShape&>(a);
        const auto& y = static_cast<const b2CircleShape&>(b);
        float r = x.m_radius + y.m_radius;
        return b2DistanceSquared(x.m_p, y.m_p) <= r * r;
    }
    if (ca || cb) {
        // The closest feature of the polygon to the centre: the face it lies furthest out of,
        // or a corner of that face. The same tests, in the same order, as Box2D's manifold.
        const auto& poly = static_cast<const b2PolygonShape&>(ca ? b : a);
        const auto& circ = static_cast<const b2CircleShape&>(ca ? a : b);
        const b2Vec2 c = circ.m_p;
        const float radius = poly.m_radius + circ.m_radius;
        int face = 0;
        float separation = -b2_maxFloat;
        for (int32 i = 0; i < poly.m_count; ++i) {
            float s = b2Dot(poly.m_normals[i], c - poly.m_vertices[i]);
            if (s > radius) return false;
            if (s > separation) {
                separation = s;
                face = i;
            }
        }
        if (separation < b2_epsilon) return true;  // the centre is inside
        const b2Vec2 v1 = poly.m_vertices[face];
        const b2Vec2 v2 = poly.m_vertices[face + 1 < poly.m_count ? face + 1 : 0];
        if (b2Dot(c - v1, v2 - v1) <= 0) return b2DistanceSquared(c, v1) <= radius * radius;
        if (b2Dot(c - v2, v1 - v2) <= 0) return b2DistanceSquared(c, v2) <= radius * radius;
        return b2Dot(c - 0.5f * (v1 + v2), poly.m_normals[face]) <= radius;
    }
    // Two polygons: separating axes settle all but the pairs within a hair of touching, which
    // take the distance test, so the answer is the distance test's own.
    const auto& p = static_cast<const b2PolygonShape&>(a);
    const auto& q = static_cast<const b2PolygonShape&>(b);
    // The one with more faces first: it is the likelier to hold a separating one.
    const bool pFirst = p.m_count >= q.m_count;
    const b2PolygonShape& x = pFirst ? p : q;
    const b2PolygonShape& y = pFirst ? q : p;
    const float skin = p.m_radius + q.m_radius;
    float sep = Separation(x, y) - skin;
    if (sep > kSureGap) return false;
    sep = std::max(sep, Separation(y, x) - skin);
    if (sep > kSureGap) return false;
    if (sep < -kSureGap) return true;
    return b2TestOverlap(&a, 0, &b, 0, Identity(), Identity());
}

}  // namespace

// ---- building ----

void ColliderShape::Clear() {
    kind = Kind::None;
    polyCount = 0;
}

void ColliderShape::SetCircle(Vector2 centre, float radius) {
    Clear();
    if (!Finite(centre) || !std::isfinite(radius) || radius <= 0) return;
    circle.m_p = B(centre);
    circle.m_radius = radius;
    kind = Kind::Circle;
}

void ColliderShape::AddConvex(const Vector2* points, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    Vector2 p[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        if (!Finite(points[i])) return;
        p[i] = points[i];
    }
    Vector2 h[2 * b2_maxPolygonVertices];
    float len[2 * b2_maxPolygonVertices];  // of edge i, from point i; for the turns and normals
    int n = 0;
    // Callers pass convex outlines (boxes, pieces): take them as they are when they are clean,
    // in either winding; anything else goes through the hull.
    {
        float area2 = 0;
        for (int i = 1; i + 1 < count; ++i) area2 += Cross(p[0], p[i], p[i + 1]);
        if (area2 < 0) std::reverse(p, p + count);
        bool clean = area2 != 0;
        for (int i = 0; i < count; ++i) len[i] = (p[i + 1 < count ? i + 1 : 0] - p[i]).magnitude();
        for (int i = 0; i < count && clean; ++i) {
            const int before = i == 0 ? count - 1 : i - 1;
            Vector2 a = p[before], b = p[i], c = p[i + 1 < count ? i + 1 : 0];
            // Turn(a, b, c) > kStraight, with the edge lengths at hand.
            const float cross = Cross(a, b, c), l = len[before] * len[i];
            clean = !Near(a, b) && cross > 0 && l > 0 && cross / l > kStraight;
        }
        if (clean) {
            n = count;
            std::copy(p, p + count, h);
        }
    }
    if (n == 0) {
        // Convex hull (monotone chain): fixes the winding and drops doubled and straight points.
        std::sort(p, p + count,
                  [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        int k = 0;
        for (int i = 0; i < count; ++i) {
            while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
            h[k++] = p[i];
        }
        for (int i = count - 2, lo = k + 1; i >= 0; --i) {
            while (k >= lo && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
            h[k++] = p[i];
        }
        --k;  // the last point repeats the first
        for (int i = 0; i < k; ++i)
            if (n == 0 || !Near(h[i], h[n - 1])) h[n++] = h[i];
        while (n > 1 && Near(h[n - 1], h[0])) --n;
        if (n < 3) return;
        for (int i = 0; i < n; ++i) len[i] = (h[i + 1 < n ? i + 1 : 0] - h[i]).magnitude();
    }
    AddClean(h, len, n);
}

void ColliderShape::AddClean(const Vector2* h, const float* len, int n) {
    float area2 = 0;
    for (int i = 1; i + 1 < n; ++i) area2 += Cross(h[0], h[i], h[i + 1]);
    if (!(area2 * 0.5f > kMinArea)) return;

    if (polyCount > static_cast<int>(more.size())) more.emplace_back();
    b2PolygonShape& s = Poly(polyCount);
    s.m_count = n;
    s.m_radius = 0;  // no skin: shapes meet exactly where they touch
    Vector2 c{0, 0};
    for (int i = 0; i < n; ++i) {
        Vector2 a = h[i], b = h[i + 1 < n ? i + 1 : 0];
        Vector2 e = b - a;
        s.m_vertices[i] = B(a);
        s.m_normals[i] = {e.y / len[i], -e.x / len[i]};
    }
    for (int i = 1; i + 1 < n; ++i) {
        float t = Cross(h[0], h[i], h[i + 1]);
        c += (h[0] + h[i] + h[i + 1]) * (t / 3.f);
    }
    s.m_centroid = B(c / area2);
    kind = Kind::Polygons;
    ++polyCount;
}

void ColliderShape::Finish(float worldZ) {
    z = worldZ;
    if (kind == Kind::None) return;
    if (kind == Kind::Circle) {
        b2Vec2 r{circle.m_radius, circle.m_radius};
        aabb.lowerBound = circle.m_p - r;
        aabb.upperBound = circle.m_p + r;
    } else {
        // What each piece's ComputeAABB gives at the identity (no skin), without the calls.
        b2Vec2 lo = firstPoly.m_vertices[0], hi = lo;
        for (int i = 0; i < polyCount; ++i) {
            const b2PolygonShape& p = Poly(i);
            b2Vec2 plo = p.m_vertices[0], phi = plo;
            for (int v = 1; v < p.m_count; ++v) {
                plo = b2Min(plo, p.m_vertices[v]);
                phi = b2Max(phi, p.m_vertices[v]);
            }
            if (polyCount > 1) PieceBox(i) = {plo, phi};
            lo = b2Min(lo, plo);
            hi = b2Max(hi, phi);
        }
        aabb.lowerBound = lo;
        aabb.upperBound = hi;
    }
    if (!aabb.IsValid() || !std::isfinite(aabb.upperBound.x - aabb.lowerBound.x) ||
        !std::isfinite(aabb.upperBound.y - aabb.lowerBound.y) || !std::isfinite(worldZ))
        Clear();
}

namespace {
// Fills s.pts with the outline counter-clockwise, without doubled points, straight runs and
// spikes; false when nothing with an area is left.
bool CleanOutline(const std::vector<Vector2>& points, ColliderShape::Scratch& s,
                  std::vector<Vector2>& outPoints, std::vector<int>& outCounts) {
    outPoints.clear();
    outCounts.clear();
    auto& pts = s.pts;
    pts.clear();
    // Room for the most a path of this length can need: a sight outline that turns concave for
    // the first time late in a fight then allocates nothing.
    if (s.edgeStamp.empty()) {
        s.edgePiece.resize(static_cast<size_t>(kEdgeTableMax) * kEdgeTableMax);
        s.edgeStamp.resize(static_cast<size_t>(kEdgeTableMax) * kEdgeTableMax, 0);
    }
    if (s.pieces.capacity() < points.size()) {
        pts.reserve(points.size());
        s.ring.reserve(points.size());
        s.pieces.reserve(points.size());
        s.diagonals.reserve(2 * points.size());
    }
    // The most the pieces can hold, made room for even when this outline is degenerate: a path
    // reshaped every step settles into this storage.
    outPoints.reserve(3 * points.size());
    outCounts.reserve(points.size());
    for (Vector2 p : points) {
        if (!Finite(p)) return false;
        if (pts.empty() || !Near(p, pts.back())) pts.push_back(p);
    }
    while (pts.size() > 1 && Near(pts.back(), pts.front())) pts.pop_back();
    // Straight runs and spikes add no area and would stall the ear search.
    for (bool changed = true; changed && pts.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3;) {
            size_t n = pts.size();
            if (std::fabs(Turn(pts[i == 0 ? n - 1 : i - 1], pts[i], pts[i + 1 == n ? 0 : i + 1])) <=
                kStraight) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    const int n = static_cast<int>(pts.size());
    if (n < 3) return false;
    float area2 = 0;
    for (int i = 1; i + 1 < n; ++i)
        area2 += Cross(pts[0], pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)]);
    if (!(std::fabs(area2) * 0.5f > kMinArea)) return false;
    if (area2 < 0) std::reverse(pts.begin(), pts.end());
    return true;
}

// Splits the clean outline in s.pts (see CleanOutline) into convex pieces.
void SplitClean(ColliderShape::Scratch& s, std::vector<Vector2>& outPoints,
                std::vector<int>& outCounts) {
    const auto& pts = s.pts;
    const int n = static_cast<int>(pts.size());
    auto P = [&](int i) { return pts[static_cast<size_t>(i)]; };
    // A convex outline (a line of sight no wall cuts short) needs no ear search: the clipping
    // below would fan it from the last point and the merging join runs of six triangles. The
    // same pieces, in the same order, straight away.
    bool convex = true;
    for (int i = 0; i < n && convex; ++i)
        convex = Cross(P((i + n - 1) % n), P(i), P((i + 1) % n)) > 0;
    if (convex) {
        constexpr int kRun = b2_maxPolygonVertices - 2;  // triangles a piece can hold
        for (int from = 0; from <= n - 3; from += kRun) {
            const int to = std::min(from + kRun - 1, n - 3);  // the run's last triangle
            outPoints.push_back(P(to));
            outPoints.push_back(P(to + 1));
            outPoints.push_back(P(n - 1));
            for (int i = from; i < to; ++i) outPoints.push_back(P(i));
            outCounts.push_back(to - from + 3);
        }
        return;
    }
    auto& ring = s.ring;
    ring.clear();
    for (int i = 0; i < n; ++i) ring.push_back(i);
    s.pieces.clear();
    s.diagonals.clear();
    auto addTriangle = [&](int a, int b, int c) {
        ColliderShape::Scratch::Piece pc;
        pc.n = 3;
        pc.idx[0] = a;
        pc.idx[1] = b;
        pc.idx[2] = c;
        s.pieces.push_back(pc);
    };

    // Ear clipping; the search resumes where the last ear was cut, so neighbouring triangles
    // come out together and merge well.
    size_t k = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        size_t found = m;
        for (size_t step = 0; step < m && found == m; ++step) {
            const size_t kk = k + step < m ? k + step : k + step - m;
            int i0 = ring[kk == 0 ? m - 1 : kk - 1], i1 = ring[kk],
                i2 = ring[kk + 1 == m ? 0 : kk + 1];
            const Vector2 a = P(i0), b = P(i1), c = P(i2);
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            // Every ring point but the corners (the ring holds each point once). Most lie
            // outside: the triangle test first, the weld test only for those in.
            for (size_t t = 2; t + 1 < m && ear; ++t) {
                const size_t j = kk + t < m ? kk + t : kk + t - m;
                Vector2 pq = P(ring[j]);
                if (InTriangle(pq, a, b, c) && !Near(pq, a) && !Near(pq, b) && !Near(pq, c))
                    ear = false;
            }
            if (ear) found = kk;
        }
        if (found == m) {
            // Self-crossing input has no clean ear: cut the most convex corner and go on.
            float best = 0;
            for (size_t kk = 0; kk < m; ++kk) {
                float c = Cross(P(ring[(kk + m - 1) % m]), P(ring[kk]), P(ring[(kk + 1) % m]));
                if (c > best) {
                    best = c;
                    found = kk;
                }
            }
            if (found == m) break;
        }
        int i0 = ring[(found + m - 1) % m], i1 = ring[found], i2 = ring[(found + 1) % m];
        addTriangle(i0, i1, i2);
        s.diagonals.push_back(i0);
        s.diagonals.push_back(i2);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(found));
        k = found == 0 ? 0 : found - 1;
    }
    if (ring.size() == 3 && Cross(P(ring[0]), P(ring[1]), P(ring[2])) > 0)
        addTriangle(ring[0], ring[1], ring[2]);

    // Merge across the cut diagonals while the union stays convex and small enough. Each
    // directed edge of a clean split belongs to one piece, which a table finds; outlines too
    // long for it, or whose split repeats an edge (a path that crosses itself), take the
    // first piece with the edge by a search.
    bool table = n <= kEdgeTableMax;
    if (table) {
        if (++s.stamp == 0) {  // wrapped: no cell may look fresh
            std::fill(s.edgeStamp.begin(), s.edgeStamp.end(), 0u);
            s.stamp = 1;
        }
        for (size_t pi = 0; pi < s.pieces.size() && table; ++pi) {
            const auto& pc = s.pieces[pi];
            for (int e = 0; e < pc.n && table; ++e) {
                const size_t cell = static_cast<size_t>(pc.idx[e]) * static_cast<size_t>(n) +
                                    static_cast<size_t>(pc.idx[e + 1 == pc.n ? 0 : e + 1]);
                if (s.edgeStamp[cell] == s.stamp) table = false;
                s.edgeStamp[cell] = s.stamp;
                s.edgePiece[cell] = static_cast<int>(pi);
            }
        }
    }
    auto edgeCell = [&](int a, int b) {
        return static_cast<size_t>(a) * static_cast<size_t>(n) + static_cast<size_t>(b);
    };
    auto findEdge = [&](int a, int b, int& at) -> int {
        if (table) {
            const size_t cell = edgeCell(a, b);
            if (s.edgeStamp[cell] != s.stamp) return -1;
            const int pi = s.edgePiece[cell];
            const auto& pc = s.pieces[static_cast<size_t>(pi)];
            for (int e = 0; e < pc.n; ++e)
                if (pc.idx[e] == a) {
                    at = e;
                    return pi;
                }
            return -1;  // not reached: the table follows the pieces
        }
        for (size_t pi = 0; pi < s.pieces.size(); ++pi) {
            const auto& pc = s.pieces[pi];
            if (!pc.alive) continue;
            for (int e = 0; e < pc.n; ++e)
                if (pc.idx[e] == a && pc.idx[(e + 1) % pc.n] == b) {
                    at = e;
                    return static_cast<int>(pi);
                }
        }
        return -1;
    };
    for (size_t d = 0; d + 1 < s.diagonals.size(); d += 2) {
        int a = s.diagonals[d], b = s.diagonals[d + 1];
        int ea = 0, eb = 0;
        int pi = findEdge(a, b, ea), qi = findEdge(b, a, eb);
        if (pi < 0 || qi < 0 || pi == qi) continue;
        auto& pp = s.pieces[static_cast<size_t>(pi)];
        auto& qq = s.pieces[static_cast<size_t>(qi)];
        int total = pp.n + qq.n - 2;
        if (total > b2_maxPolygonVertices) continue;
        int merged[2 * b2_maxPolygonVertices];
        int w = 0;
        for (int i = 0, e = ea + 1; i < pp.n; ++i, ++e)  // b ... a
            merged[w++] = pp.idx[e < pp.n ? e : e - pp.n];
        for (int i = 2, e = eb + 2; i < qq.n; ++i, ++e)  // after a, before b
            merged[w++] = qq.idx[e < qq.n ? e : e - qq.n];
        // Only the corners at a and b change.
        int atA = pp.n - 1, atB = 0;
        auto corner = [&](int i) {
            return Turn(P(merged[i == 0 ? w - 1 : i - 1]), P(merged[i]),
                        P(merged[i + 1 == w ? 0 : i + 1]));
        };
        if (corner(atA) < -kStraight || corner(atB) < -kStraight) continue;
        if (table) {
            // The diagonal is inside now; q's other edges are p's.
            s.edgeStamp[edgeCell(a, b)] = 0;
            s.edgeStamp[edgeCell(b, a)] = 0;
            for (int e = 0; e < qq.n; ++e) {
                const size_t cell = edgeCell(qq.idx[e], qq.idx[e + 1 == qq.n ? 0 : e + 1]);
                if (s.edgeStamp[cell] == s.stamp) s.edgePiece[cell] = pi;
            }
        }
        pp.n = w;
        for (int i = 0; i < w; ++i) pp.idx[i] = merged[i];
        qq.alive = false;
    }
    for (const auto& pc : s.pieces) {
        if (!pc.alive) continue;
        for (int i = 0; i < pc.n; ++i) outPoints.push_back(P(pc.idx[i]));
        outCounts.push_back(pc.n);
    }
}

}  // namespace

void ColliderShape::Decompose(const std::vector<Vector2>& points, Scratch& s,
                              std::vector<Vector2>& outPoints, std::vector<int>& outCounts) {
    if (CleanOutline(points, s, outPoints, outCounts)) SplitClean(s, outPoints, outCounts);
}

namespace {
// The fan split shared by DecomposeFan and AddFan: cleans the outline into s.pts (welded,
// counter-clockwise) and hands `piece(points, count)` runs of its triangles from the centre,
// each as long as it stays convex and small enough: no corner of the run's outline turns right,
// nor does the centre's. A corner that goes straight on (a wall's face hit by several rays) is
// left out of the piece, as the general split leaves it out of the outline. False, with no
// pieces, when the outline is not seen whole from the centre.
template <class Piece>
bool FanRuns(const Vector2* points, size_t count, Vector2 centre, ColliderShape::Scratch& s,
             Piece&& piece) {
    auto& pts = s.pts;
    pts.clear();
    if (pts.capacity() < count) pts.reserve(count);
    if (!Finite(centre)) return false;
    for (size_t i = 0; i < count; ++i) {
        const Vector2 p = points[i];
        if (!Finite(p)) return true;  // no shape, as for any outline
        if (pts.empty() || !Near(p, pts.back())) pts.push_back(p);
    }
    while (pts.size() > 1 && Near(pts.back(), pts.front())) pts.pop_back();
    const int n = static_cast<int>(pts.size());
    if (n < 3) return true;
    // Seen from the centre when every edge turns the same way about it and the outline goes
    // round it once: each step then turns less than half a turn, so it passes from below the
    // centre's level to it or above once a round (on the right going counter-clockwise, on the
    // left going clockwise).
    float area2 = 0;  // about the centre: the sum of the triangles' own areas
    bool left = true, right = true;
    int rounds = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 a = pts[static_cast<size_t>(i)],
                      b = pts[static_cast<size_t>(i + 1 < n ? i + 1 : 0)];
        const float t = Cross(centre, a, b);
        area2 += t;
        left = left && t > 0;
        right = right && t < 0;
        if (a.y < centre.y && b.y >= centre.y) ++rounds;
    }
    if (!(std::fabs(area2) * 0.5f > kMinArea)) return true;
    if (!(left || right) || rounds != 1) return false;
    if (right) std::reverse(pts.begin(), pts.end());
    auto P = [&](int i) { return pts[static_cast<size_t>(i < n ? i : i - n)]; };
    Vector2 q[b2_maxPolygonVertices];
    for (int from = 0; from < n;) {
        q[0] = centre;
        q[1] = P(from);
        int m = 2;
        int to = from + 1;  // the run's outline is P(from) .. P(to)
        for (; to < n; ++to) {
            const Vector2 a = q[m - 1], b = P(to), c = P(to + 1);
            if (!(Cross(centre, P(from), c) > 0)) break;
            const float turn = Cross(a, b, c);
            // |turn| / (|ab| |bc|) <= kStraight, without the roots.
            const bool straight = turn * turn <= kStraight * kStraight * (b - a).sqrMagnitude() *
                                                     (c - b).sqrMagnitude();
            if (straight) continue;
            if (turn < 0 || m == b2_maxPolygonVertices - 1) break;
            q[m++] = b;
        }
        q[m++] = P(to);
        piece(q, m);
        from = to;
    }
    return true;
}
}  // namespace

void ColliderShape::DecomposeFan(const std::vector<Vector2>& points, Vector2 centre, Scratch& s,
                                 std::vector<Vector2>& outPoints, std::vector<int>& outCounts) {
    outPoints.clear();
    outCounts.clear();
    outPoints.reserve(3 * points.size());
    outCounts.reserve(points.size());
    const bool fan = FanRuns(points.data(), points.size(), centre, s, [&](const Vector2* q, int m) {
        outPoints.insert(outPoints.end(), q, q + m);
        outCounts.push_back(m);
    });
    if (!fan) Decompose(points, s, outPoints, outCounts);
}

void ColliderShape::AddFan(const std::vector<Vector2>& points, Vector2 centre, Scratch& s) {
    auto piece = [&](const Vector2* q, int m) {
        // What AddConvex would check before taking a convex piece as it is, with the edge
        // lengths kept for the normals. The run already turned its inner corners left by more
        // than straight: the centre's corner and its neighbours are left.
        float len[b2_maxPolygonVertices];
        for (int i = 0; i < m; ++i) len[i] = (q[i + 1 < m ? i + 1 : 0] - q[i]).magnitude();
        auto corner = [&](int before, int i, int after) {
            const float cross = Cross(q[before], q[i], q[after]), l = len[before] * len[i];
            return !Near(q[before], q[i]) && cross > 0 && l > 0 && cross / l > kStraight;
        };
        bool clean = corner(m - 1, 0, 1) && corner(0, 1, 2) && corner(m - 2, m - 1, 0);
        for (int i = 2; i < m && clean; ++i) clean = !Near(q[i - 1], q[i]);
        if (clean)
            AddClean(q, len, m);
        else
            AddConvex(q, m);
    };
    if (FanRuns(points.data(), points.size(), centre, s, piece)) return;
    Decompose(points, s, s.split, s.splitCounts);
    size_t at = 0;
    for (int m : s.splitCounts) {
        AddConvex(s.split.data() + at, m);
        at += static_cast<size_t>(m);
    }
}

// ---- queries ----

bool ColliderShape::TestPoint(Vector2 p) const {
    for (int i = 0; i < pieceCount(); ++i)
        if (piece(i).TestPoint(Identity(), B(p))) return true;
    return false;
}

bool ColliderShape::RayCast(Vector2 p1, Vector2 p2, float& fraction, Vector2& normal) const {
    b2RayCastInput in;
    in.p1 = B(p1);
    in.p2 = B(p2);
    in.maxFraction = 1;
    bool hit = false;
    for (int i = 0; i < pieceCount(); ++i) {
        b2RayCastOutput out;
        if (piece(i).RayCast(&out, in, Identity(), 0) && (!hit || out.fraction < fraction)) {
            hit = true;
            fraction = out.fraction;
            normal = V(out.normal);
            in.maxFraction = out.fraction;
        }
    }
    return hit;
}

Vector2 ColliderShape::ClosestPoint(Vector2 p) const {
    if (TestPoint(p)) return p;
    b2Vec2 bp = B(p);
    Vector2 best = p;
    float bestDist = std::numeric_limits<float>::max();
    for (int i = 0; i < pieceCount(); ++i) {
        b2DistanceInput in;
        in.proxyA.Set(&piece(i), 0);
        in.proxyB.Set(&bp, 1, 0);
        in.transformA = Identity();
        in.transformB = Identity();
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance < bestDist) {
            bestDist = out.distance;
            best = V(out.pointA);
        }
    }
    return best;
}

bool ColliderShape::Overlaps(const ColliderShape& o) const {
    for (int i = 0; i < pieceCount(); ++i) {
        const b2Shape& a = piece(i);
        if (pieceCount() > 1 && !b2TestOverlap(PieceBox(i), o.aabb)) continue;
        for (int j = 0; j < o.pieceCount(); ++j) {
            const b2Shape& b = o.piece(j);
            if (o.pieceCount() > 1 && !b2TestOverlap(aabb, o.PieceBox(j))) continue;
            if (PiecesTouch(a, b)) return true;
        }
    }
    return false;
}

void ColliderShape::Contact(const ColliderShape& o, Vector2& point, Vector2& normal) const {
    for (int i = 0; i < pieceCount(); ++i) {
        for (int j = 0; j < o.pieceCount(); ++j) {
            const b2Shape& a = piece(i);
            const b2Shape& b = o.piece(j);
            // Two single pieces are known to touch (the caller tested them).
            if ((pieceCount() > 1 || o.pieceCount() > 1) && !PiecesTouch(a, b)) continue;
            b2Manifold m;
            m.pointCount = 0;
            bool flip = false;
            if (kind == Kind::Circle && o.kind == Kind::Circle) {
                b2CollideCircles(&m, &circle, Identity(), &o.circle, Identity());
            } else if (kind == Kind::Circle) {
                b2CollidePolygonAndCircle(&m, &o.Poly(j), Identity(), &circle, Identity());
                flip = true;
            } else if (o.kind == Kind::Circle) {
                b2CollidePolygonAndCircle(&m, &Poly(i), Identity(), &o.circle, Identity());
            } else {
                b2CollidePolygons(&m, &Poly(i), Identity(), &o.Poly(j), Identity());
            }
            if (m.pointCount > 0) {
                b2WorldManifold wm;
                const b2Shape& first = flip ? b : a;
                const b2Shape& second = flip ? a : b;
                wm.Initialize(&m, Identity(), first.m_radius, Identity(), second.m_radius);
                b2Vec2 sum = wm.points[0];
                if (m.pointCount > 1) sum += wm.points[1];
                point = V(sum) / static_cast<float>(m.pointCount);
                normal = flip ? -V(wm.normal) : V(wm.normal);
                return;
            }
            // Touching within tolerance without a manifold: use the closest points.
            b2DistanceInput in;
            in.proxyA.Set(&a, 0);
            in.proxyB.Set(&b, 0);
            in.transformA = Identity();
            in.transformB = Identity();
            in.useRadii = true;
            b2SimplexCache cache;
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            point = (V(out.pointA) + V(out.pointB)) * 0.5f;
            normal = (V(out.pointB) - V(out.pointA)).normalized();
            if (normal == Vector2{}) {
                Vector2 ca = V(aabb.GetCenter()), cb = V(o.aabb.GetCenter());
                normal = (cb - ca).normalized();
                if (normal == Vector2{}) normal = {0, 1};
            }
            return;
        }
    }
    point = (V(aabb.GetCenter()) + V(o.aabb.GetCenter())) * 0.5f;
    normal = {0, 1};
}

}  // namespace engine
