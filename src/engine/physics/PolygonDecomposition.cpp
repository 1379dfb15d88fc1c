/*
 * Turns raw outlines into rings and convex pieces that a physics shape can be built from.
 * CleanRing comes first: it welds, checks and orients a ring, and the clipping and merging rely on
 * its counter-clockwise result. DecomposeConvex returns a ring that is already convex and small
 * enough whole; otherwise it cuts it into triangles and joins neighbours across shared edges.
 * Between these steps the pieces are lists of indices into the cleaned ring, so shared corners
 * compare exactly. Nothing is kept between calls.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace Engine::Physics::Geometry {
namespace {

// Positive when b points to the left of a, which makes a left turn positive throughout.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dist2(Vec2 a, Vec2 b) {
  Vec2 d = a - b;
  return d.x * d.x + d.y * d.y;
}
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// a -> b -> c turns by less than a hair: b adds nothing to the outline (or is the tip of a zero-width spike).
bool Collinear(Vec2 a, Vec2 b, Vec2 c) {
  // Measuring the cross product against both lengths makes this a limit on the angle, whatever the
  // size of the outline. A repeated point gives 0 <= 0 and counts as collinear.
  Vec2 ab = b - a, bc = c - b;
  float len = std::sqrt(Dist2(a, b) * Dist2(b, c));
  return std::fabs(Cross(ab, bc)) <= 1e-5f * len;
}

bool InTriangle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) {
  // Expects a counter-clockwise triangle; points on its edges count as inside.
  return Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0;
}

// Convex within a hair, so that merging across a straight seam is allowed (the seam point is dropped later).
bool ConvexLoose(const std::vector<int>& poly, const std::vector<Vec2>& v) {
  std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = v[poly[(i + n - 1) % n]], b = v[poly[i]], c = v[poly[(i + 1) % n]];
    float len = std::sqrt(Dist2(a, b) * Dist2(b, c));
    if (Cross(b - a, c - b) < -1e-5f * len) return false;
  }
  return true;
}

// Ear clipping of a clean counter-clockwise ring. Returns triangles as indices into `v`.
std::vector<std::array<int, 3>> EarClip(const std::vector<Vec2>& v, bool& complete) {
  // The ring is kept as a linked list, so cutting off a vertex relinks its neighbours and the
  // indices into v stay valid.
  int n = static_cast<int>(v.size());
  std::vector<int> prev(n), next(n);
  for (int i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto turn = [&](int a, int b, int c) { return Cross(v[b] - v[a], v[c] - v[a]); };
  auto isEar = [&](int i) {
    int a = prev[i], c = next[i];
    // A reflex or flat corner cannot be cut off as a triangle.
    if (turn(a, i, c) <= 0) return false;
    for (int j = next[c]; j != a; j = next[j]) {
      if (turn(prev[j], j, next[j]) > 0) continue; // only a reflex vertex can poke into an ear
      Vec2 p = v[j];
      // Compared by place, not index: where the ring touches itself, a second vertex on the same
      // spot as a corner must not block the ear.
      if (p == v[a] || p == v[i] || p == v[c]) continue;
      if (InTriangle(v[a], v[i], v[c], p)) return false;
    }
    return true;
  };

  std::vector<std::array<int, 3>> tris;
  tris.reserve(static_cast<std::size_t>(n));
  int remaining = n, i = 0, misses = 0;
  while (remaining > 3) {
    if (isEar(i)) {
      tris.push_back({prev[i], i, next[i]});
      int p = prev[i], q = next[i];
      next[p] = q;
      prev[q] = p;
      --remaining;
      // Cutting the ear changed the angle at its neighbours, so the search resumes at the previous
      // one.
      i = p;
      misses = 0;
      continue;
    }
    i = next[i];
    // Counts failures in a row; more of them than vertices left means a whole round found no ear,
    // and going on would never end.
    if (++misses > remaining) {
      // No ear left: either what remains is flat (fine) or the ring crosses itself.
      float area = 0;
      // Sums twice the signed area of the remaining vertices as a fan of triangles around s.
      int s = i;
      for (int j = next[s]; next[j] != s; j = next[j])
        area += turn(s, j, next[j]);
      complete = std::fabs(area) <= 1e-6f;
      return tris;
    }
  }
  // A flat last triangle is left out, as it covers nothing.
  if (turn(prev[i], i, next[i]) > 0) tris.push_back({prev[i], i, next[i]});
  return tris;
}

} // namespace

float SignedArea(std::span<const Vec2> ring) {
  if (ring.size() < 3) return 0;
  double sum = 0;
  // Measuring from the first point keeps the products small for a ring far from the origin, which
  // saves float precision. The square (0,0), (2,0), (2,2), (0,2) sums 4 + 4 and gives 4.
  Vec2 o = ring[0];
  for (std::size_t i = 1; i + 1 < ring.size(); ++i)
    sum += Cross(ring[i] - o, ring[i + 1] - o);
  return static_cast<float>(sum * 0.5);
}

std::vector<Vec2> CleanRing(std::span<const Vec2> ring, float weld, bool dropCollinear) {
  std::vector<Vec2> out;
  out.reserve(ring.size());
  float w2 = weld * weld;
  for (Vec2 p : ring) {
    // One bad point voids the whole ring, as leaving it out would silently change the outline.
    if (!Finite(p)) return {};
    if (out.empty() || Dist2(p, out.back()) > w2) out.push_back(p);
  }
  // The ring closes on itself, so trailing points that repeat the first one go too.
  while (out.size() >= 2 && Dist2(out.back(), out.front()) <= w2)
    out.pop_back();
  if (dropCollinear) {
    bool changed = true;
    // Removing a point gives its neighbours new neighbours, so passes repeat until one removes
    // nothing. Taking the tip B out of a spike A, B, A leaves A twice, and the second A then goes
    // as well.
    while (changed && out.size() >= 3) {
      changed = false;
      for (std::size_t i = 0; i < out.size() && out.size() >= 3;) {
        std::size_t n = out.size();
        if (Collinear(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
          // The index stays put because the next point has moved into this place.
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
          changed = true;
        } else {
          ++i;
        }
      }
    }
  }
  if (out.size() < 3) return {};
  float area = SignedArea(out);
  // The negated comparison also catches an area that came out as NaN.
  if (!(std::fabs(area) > 1e-9f)) return {};
  if (area < 0) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> ring, int maxVertices, float weld,
                                               bool* complete) {
  if (complete) *complete = true;
  std::vector<Vec2> v = CleanRing(ring, weld, true);
  if (v.size() < 3) return {};
  // A smaller cap could not even hold a triangle.
  maxVertices = std::max(maxVertices, 3);

  std::vector<int> all(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    all[i] = static_cast<int>(i);
  if (static_cast<int>(v.size()) <= maxVertices && ConvexLoose(all, v)) return {v};

  bool ok = true;
  std::vector<std::array<int, 3>> tris = EarClip(v, ok);
  // Ear clipping can run to the end on a ring that crosses itself; the areas then no longer add up.
  double covered = 0;
  for (const auto& t : tris)
    covered += Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]) * 0.5;
  double area = SignedArea(v);
  // The area is positive here because CleanRing returned the ring counter-clockwise, so it can
  // scale the tolerance: one part in ten thousand.
  if (std::fabs(covered - area) > 1e-4 * area) ok = false;
  if (complete) *complete = ok;

  // Hertel-Mehlhorn: remove diagonals while both sides stay convex and small enough. An ordered map keeps
  // the result the same from run to run.
  std::vector<std::vector<int>> pieces;
  pieces.reserve(tris.size());
  for (const auto& t : tris)
    pieces.push_back({t[0], t[1], t[2]});
  std::vector<bool> dead(pieces.size(), false);
  // Keys are directed edges. Two counter-clockwise neighbours run along their common edge in
  // opposite directions, so looking up b to a finds the piece across a to b; an outline edge finds
  // none.
  std::map<std::pair<int, int>, int> edgeOwner;
  for (std::size_t p = 0; p < pieces.size(); ++p)
    for (std::size_t e = 0; e < 3; ++e)
      edgeOwner[{pieces[p][e], pieces[p][(e + 1) % 3]}] = static_cast<int>(p);

  for (std::size_t pi = 0; pi < pieces.size(); ++pi) {
    if (dead[pi]) continue;
    bool merged = true;
    while (merged) {
      merged = false;
      std::vector<int>& P = pieces[pi];
      for (std::size_t e = 0; e < P.size(); ++e) {
        int a = P[e], b = P[(e + 1) % P.size()];
        auto it = edgeOwner.find({b, a});
        if (it == edgeOwner.end()) continue;
        int qj = it->second;
        if (qj == static_cast<int>(pi) || dead[qj]) continue;
        const std::vector<int>& Q = pieces[qj];
        // The two ends of the shared edge are counted in both pieces: two quads make 4 + 4 - 2 = 6
        // vertices.
        if (static_cast<int>(P.size() + Q.size()) - 2 > maxVertices) continue;
        // P from b round to a, then Q's vertices strictly between a and b.
        std::vector<int> m;
        // With P = 0, 1, 2 and Q = 0, 2, 3 sharing the edge 2 to 0, P read from 0 gives 0, 1, 2
        // and Q adds 3, so the result is 0, 1, 2, 3.
        std::size_t bi = (e + 1) % P.size();
        for (std::size_t k = 0; k < P.size(); ++k)
          m.push_back(P[(bi + k) % P.size()]);
        std::size_t ai = static_cast<std::size_t>(std::find(Q.begin(), Q.end(), a) - Q.begin());
        for (std::size_t k = 1; k + 1 < Q.size(); ++k)
          m.push_back(Q[(ai + k) % Q.size()]);
        if (!ConvexLoose(m, v)) continue;
        // The shared edge now lies inside the merged piece and must not be found again.
        edgeOwner.erase({a, b});
        edgeOwner.erase({b, a});
        // Q's other edges pass to P, so that later lookups reach the merged piece and not the dead
        // one.
        for (std::size_t k = 0; k < Q.size(); ++k) {
          auto key = std::make_pair(Q[k], Q[(k + 1) % Q.size()]);
          if (auto found = edgeOwner.find(key); found != edgeOwner.end()) found->second = static_cast<int>(pi);
        }
        dead[qj] = true;
        P = std::move(m);
        merged = true;
        // P has changed under the loop, so the scan of its edges starts over.
        break;
      }
    }
  }

  std::vector<std::vector<Vec2>> out;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (dead[p]) continue;
    std::vector<Vec2> pts;
    for (int idx : pieces[p])
      pts.push_back(v[idx]);
    // Removes the seam points that merging left on straight edges; a piece that is too thin to
    // remain a triangle disappears.
    std::vector<Vec2> clean = CleanRing(pts, weld, true);
    if (clean.size() >= 3) out.push_back(std::move(clean));
  }
  return out;
}

std::vector<Vec2> ConvexHull(std::span<const Vec2> points, float weld) {
  std::vector<Vec2> p;
  for (Vec2 q : points) {
    if (!Finite(q)) return {};
    p.push_back(q);
  }
  // Sorting by x, then y, lets one sweep to the right build the lower chain and one back to the
  // left build the upper.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  float w2 = weld * weld;
  std::vector<Vec2> u;
  for (Vec2 q : p) {
    bool near = false;
    // Compares with every kept point, since two close points need not be neighbours in the sorted
    // order.
    for (Vec2 k : u)
      if (Dist2(k, q) <= w2) near = true;
    if (!near) u.push_back(q);
  }
  if (u.size() < 3) return {};
  std::vector<Vec2> h(2 * u.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    // Drops the last point while it makes no left turn; the equality also drops points on a
    // straight edge.
    while (k >= 2 && Cross(h[k - 1] - h[k - 2], u[i] - h[k - 2]) <= 0)
      --k;
    h[k++] = u[i];
  }
  // The bound t protects the finished lower chain: the upper one may only take back points it
  // added itself.
  for (std::size_t i = u.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(h[k - 1] - h[k - 2], u[i - 1] - h[k - 2]) <= 0)
      --k;
    h[k++] = u[i - 1];
  }
  // The upper chain ends on the starting point again, so the repeat is cut off.
  h.resize(k - 1);
  if (h.size() < 3) return {};
  return h;
}

bool PointInRing(Vec2 p, std::span<const Vec2> ring) {
  bool inside = false;
  std::size_t n = ring.size();
  // On an empty ring j wraps round, but the loop body never runs and the answer is false.
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = ring[i], b = ring[j];
    // Casts a ray to the right and flips at each crossing. The first test treats a vertex level
    // with p as belonging to one side only, and it excludes horizontal edges, so the division is
    // never by zero. For a square from 0 to 2 and p = (1, 1), only the right edge flips, which
    // gives inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

} // namespace Engine::Physics::Geometry
