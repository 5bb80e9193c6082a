/*
 * Colours a graphic's vertices from a multi-key gradient, along one axis or by distance from a
 * point. ModifyMesh copies the mesh into a triangle stream, measures it, optionally adds vertices,
 * then blends the gradient into each vertex. The extra vertices matter because colour is
 * interpolated linearly between vertices: black, white, black across a plain quad would show no
 * white. For the linear types FindStops turns gradient keys into positions, and SplitAtStops cuts
 * the triangles there using SplitVertex. Both must use the same offset and zoom mapping as the
 * colouring loop, or the cuts would miss the keys.
 */
#include "game/desktop/kit/vertex_gradient_effect.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace game {

namespace {
using Axis = float (*)(const UIVertex&);
// Picked once per type, as the axis readers of every pass.
constexpr Axis kAlongX = [](const UIVertex& v) { return v.position.x; };
constexpr Axis kAlongY = [](const UIVertex& v) { return v.position.y; };

// Needs a non-empty list, since otherwise the reversed starting extremes would remain; ModifyMesh
// returns early on an empty stream.
Rect BoundsOf(const std::vector<UIVertex>& list) {
  const float big = std::numeric_limits<float>::max();
  float minX = big, minY = big, maxX = -big, maxY = -big;
  for (const UIVertex& v : list) {
    minX = std::min(minX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxX = std::max(maxX, v.position.x);
    maxY = std::max(maxY, v.position.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// A vertex that carries only a position, a normal, a colour and a first texture coordinate.
UIVertex Bare(const Vector3& position, const Vector3& normal, const Vector4& uv0) {
  UIVertex v;
  v.position = position;
  v.normal = normal;
  v.color = Color32(255, 255, 255, 255);
  v.tangent = Vector4();
  v.uv0 = uv0;
  return v;
}
}  // namespace

VertexGradientEffect::VertexGradientEffect() {
  m_Gradient.set_colorKeys({GradientColorKey(Color(0, 0, 0, 1), 0.0f), GradientColorKey(Color(1, 1, 1, 1), 1.0f)});
}

void VertexGradientEffect::Declare(Declaration<VertexGradientEffect>& d) {
  d.Field("type", &VertexGradientEffect::m_Type)
      .Field("blendMode", &VertexGradientEffect::m_BlendMode)
      .Field("modifyVertices", &VertexGradientEffect::m_ModifyVertices)
      .Field("offset", &VertexGradientEffect::m_Offset)
      .Field("zoom", &VertexGradientEffect::m_Zoom)
      .Field("gradient", &VertexGradientEffect::m_Gradient);
}

ENGINE_REGISTER(VertexGradientEffect)

void VertexGradientEffect::Dirty() {
  // Asks the graphic to rebuild its vertices, which the setters need for a new value to show;
  // without a graphic it does nothing.
  if (auto g = graphic()) g->SetVerticesDirty();
}

void VertexGradientEffect::set_type(VertexGradientType v) {
  m_Type = v;
  Dirty();
}
void VertexGradientEffect::set_blendMode(VertexGradientBlend v) {
  m_BlendMode = v;
  Dirty();
}
void VertexGradientEffect::set_modifyVertices(bool v) {
  m_ModifyVertices = v;
  Dirty();
}
void VertexGradientEffect::set_offset(float v) {
  m_Offset = Mathf::Clamp(v, -1.0f, 1.0f);
  Dirty();
}
void VertexGradientEffect::set_zoom(float v) {
  m_Zoom = Mathf::Clamp(v, 0.1f, 10.0f);
  Dirty();
}
void VertexGradientEffect::set_gradient(const Gradient& v) {
  m_Gradient = v;
  Dirty();
}

void VertexGradientEffect::Awake() {
  // Declared fields can be filled without passing through the setters, so their limits are applied
  // again here. A zoom of at least 0.1 also keeps the divisions by m_Zoom finite.
  m_Offset = Mathf::Clamp(m_Offset, -1.0f, 1.0f);
  m_Zoom = Mathf::Clamp(m_Zoom, 0.1f, 10.0f);
}

Color32 VertexGradientEffect::Blend(VertexGradientBlend mode, const Color& g, const Color32& c) {
  switch (mode) {
    case VertexGradientBlend::Add: return Color32(g + Color(c));
    case VertexGradientBlend::Multiply: return Color32(g * Color(c));
    case VertexGradientBlend::Override: break;
  }
  // Override lands here and drops the vertex's own colour, alpha included.
  return Color32(g);
}

std::vector<float> VertexGradientEffect::FindStops(float o, const Rect& r) const {
  // lo and hi are the gradient times at the two ends of the mesh, matching the mapping in
  // ModifyMesh. With zoom 2 and offset 0, o is 0.25 and the visible times run from 0.25 to 0.75,
  // so a key at 0.5 gives (0.5 - 0.25) * 2 = 0.5, the middle of the mesh.
  const float lo = o - (1 - o) * m_Offset;
  const float hi = 1 - o - (1 - o) * m_Offset;
  std::vector<float> stops;
  auto take = [&](float time) {
    // Returning false ends the caller's loop, which relies on keys being in ascending time. Keys
    // exactly at either end are left out, as no cut is needed there.
    if (time >= hi) return false;
    if (time > lo) stops.push_back((time - lo) * m_Zoom);
    return true;
  };
  for (const GradientColorKey& k : m_Gradient.colorKeys())
    if (!take(k.time)) break;
  for (const GradientAlphaKey& k : m_Gradient.alphaKeys())
    if (!take(k.time)) break;
  // Colour and alpha keys were gathered one after the other, and both the spacing test below and
  // SplitAtStops need ascending order.
  std::sort(stops.begin(), stops.end());
  const bool alongX = m_Type == VertexGradientType::Horizontal;
  const float start = alongX ? r.x() : r.y(), size = alongX ? r.width() : r.height();
  std::vector<float> positions;
  for (float value : stops) {
    const float at = value * size + start;
    // Compares with the last position kept, not the last one seen: 50, 51, 53 yields 50 and 53.
    // This avoids sliver triangles and drops keys shared by both lists.
    if (!positions.empty() && std::fabs(at - positions.back()) < 2.0f) continue;
    positions.push_back(at);
  }
  return positions;
}

UIVertex VertexGradientEffect::SplitVertex(const UIVertex& a, const UIVertex& b, float stop) const {
  const bool alongX = m_Type == VertexGradientType::Horizontal;
  const float span = alongX ? a.position.x - b.position.x : a.position.y - b.position.y;
  // An edge flat along the axis has no crossing of its own: take its start.
  const float f = span == 0.0f ? 0.0f : ((alongX ? a.position.x : a.position.y) - stop) / span;
  // f is the share of the way from a to b: from 0 to 100 with a stop at 25 it is 0.25. The other
  // coordinate and the texture coordinate follow f, while z and the normal are taken from a and
  // the colour is white.
  const Vector3 position = alongX ? Vector3(stop, a.position.y - (a.position.y - b.position.y) * f, a.position.z)
                                  : Vector3(a.position.x - (a.position.x - b.position.x) * f, stop, a.position.z);
  return Bare(position, a.normal, Vector4(a.uv0.x - (a.uv0.x - b.uv0.x) * f, a.uv0.y - (a.uv0.y - b.uv0.y) * f, 0, 0));
}

void VertexGradientEffect::SplitAtStops(VertexHelper& vh, const std::vector<UIVertex>& list, const Rect& r,
                                        float o) const {
  const std::vector<float> stops = FindStops(o, r);
  // Must come before Clear, so that a mesh without stops is left untouched.
  if (stops.empty()) return;
  const Axis axis = m_Type == VertexGradientType::Horizontal ? kAlongX : kAlongY;
  vh.Clear();
  // Per triangle, consumed holds the corners already below a stop, pending the passed corners not
  // yet emitted, and cut the points made at the latest cutting stop. For x at 0, 100, 100 and a
  // stop at 50, corner 0 and two cut points form one triangle, and the remaining two corners form
  // two more: five vertices in all.
  std::deque<int> consumed;
  std::deque<UIVertex> pending;
  std::vector<UIVertex> cut;
  auto contains = [&](int k) { return std::find(consumed.begin(), consumed.end(), k) != consumed.end(); };
  for (size_t i = 0; i + 2 < list.size(); i += 3) {
    const float p[3] = {axis(list[i]), axis(list[i + 1]), axis(list[i + 2])};
    auto entry = [&](int k) -> const UIVertex& { return list[i + static_cast<size_t>(k)]; };
    consumed.clear();
    pending.clear();
    cut.clear();
    for (const float stop : stops) {
      const int base = vh.currentVertCount();
      const size_t previousCut = cut.size();
      bool leading = false;
      for (int k = 0; k < 3; ++k) {
        if (contains(k) || !(p[k] < stop)) continue;
        // A corner whose successor lies beyond the stop goes to the front. When two corners are
        // passed at the first cut, this order lets the quad below keep the triangle's winding.
        if (stop < p[(k + 1) % 3]) {
          consumed.push_front(k);
          pending.push_front(entry(k));
          leading = true;
        } else {
          consumed.push_back(k);
          pending.push_back(entry(k));
        }
      }
      if (consumed.empty()) continue;
      // The whole triangle lies below this stop, so no later stop can cut it; corners still in
      // pending are emitted after the loop.
      if (consumed.size() == 3) break;
      for (const UIVertex& v : pending) vh.AddVert(v);
      cut.clear();
      for (const int k : consumed) {
        int j = (k + 1) % 3;
        // The cut must run to a corner not yet passed. If the next corner is already below the
        // stop, the one after it is the remaining corner.
        if (p[j] < stop) j = (j + 1) % 3;
        cut.push_back(SplitVertex(entry(k), entry(j), stop));
      }
      // A single passed corner has two edges crossing the stop; the loop above cut the first, and
      // this cuts the other.
      if (cut.size() == 1) {
        const int k0 = consumed.front();
        cut.push_back(SplitVertex(entry(k0), entry((k0 + 2) % 3), stop));
      }
      for (const UIVertex& v : cut) vh.AddVert(v);
      // The first cut closes off the tip: a triangle when one corner was passed, a quad of two
      // triangles when two were.
      if (previousCut == 0) {
        const int m = vh.currentVertCount();
        vh.AddTriangle(base, m - 2, m - 1);
        if (pending.size() >= 2) vh.AddTriangle(base, m - 1, base + 1);
      } else {
        vh.AddTriangle(base - 2, base, base + 1);
        vh.AddTriangle(base - 2, base + 1, base - 1);
        if (!pending.empty()) {
          if (leading) vh.AddTriangle(base - 2, base + 3, base);
          else vh.AddTriangle(base + 1, base + 3, base - 1);
        }
      }
      pending.clear();
    }
    // No stop fell inside this triangle, so it is copied whole.
    if (cut.empty()) {
      for (int k = 0; k < 3; ++k) vh.AddVert(entry(k));
      const int m = vh.currentVertCount();
      vh.AddTriangle(m - 3, m - 2, m - 1);
      continue;
    }
    // Empty here means the stops ran out before the triangle did, so the corners beyond the last
    // stop are collected. A corner exactly on that stop is skipped, because a cut point already
    // lies there.
    if (pending.empty()) {
      const float last = stops.back();
      for (int k = 0; k < 3; ++k) {
        if (contains(k) || !(p[k] > last)) continue;
        if (p[(k + 1) % 3] > last) pending.push_front(entry(k));
        else pending.push_back(entry(k));
      }
    }
    for (const UIVertex& v : pending) vh.AddVert(v);
    const int m = vh.currentVertCount();
    if (pending.size() >= 2) {
      vh.AddTriangle(m - 4, m - 2, m - 1);
      vh.AddTriangle(m - 4, m - 1, m - 3);
    } else if (pending.size() == 1) {
      vh.AddTriangle(m - 3, m - 1, m - 2);
    }
  }
}

void VertexGradientEffect::ModifyMesh(VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  // Kept between rebuilds, so a mesh of the same size allocates nothing.
  std::vector<UIVertex>& list = m_Stream;
  list.reserve(static_cast<size_t>(vh.currentIndexCount()));
  vh.GetUIVertexStream(list);
  if (list.empty()) return;
  const int n = static_cast<int>(list.size());
  const Rect r = BoundsOf(list);
  UIVertex v;
  if (m_Type == VertexGradientType::Horizontal || m_Type == VertexGradientType::Vertical) {
    const bool alongX = m_Type == VertexGradientType::Horizontal;
    const Axis axis = alongX ? kAlongX : kAlongY;
    const float start = alongX ? r.x() : r.y(), size = alongX ? r.width() : r.height();
    // A flat mesh gets scale 0 instead of a division by zero, and each vertex then reads the same
    // gradient time.
    const float scale = size == 0.0f ? 0.0f : 1.0f / size / m_Zoom;
    const float o = (1 - 1 / m_Zoom) * 0.5f;
    const float shift = (1 - o) * m_Offset - o;
    // Splitting comes before the loop, which reads the vertex count afresh and so colours the new
    // vertices too.
    if (m_ModifyVertices) SplitAtStops(vh, list, r, o);
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      vh.PopulateUIVertex(v, i);
      v.color = Blend(m_BlendMode, m_Gradient.Evaluate((axis(v) - start) * scale - shift), v.color);
      vh.SetUIVertex(v, i);
    }
  } else if (m_Type == VertexGradientType::Radial) {
    // With no offset, time 1 is reached at height times zoom from the centre: 50 units for a
    // height of 100 and zoom 0.5.
    const float scale = r.height() == 0.0f ? 0.0f : 1.0f / r.height() / m_Zoom;
    const float h = (r.height() * 0.5f + r.y()) * 0.5f;
    const Vector3 centre(h, h, list[0].position.z);
    if (m_ModifyVertices) {
      vh.Clear();
      for (const UIVertex& each : list) vh.AddVert(each);
      vh.AddVert(Bare(centre, list[0].normal, Vector4(0.5f, 0.5f, 0, 0)));
      // The centre was added after the n stream vertices, so its index is n. For a quad streamed
      // as A B C C D A, the fan gives four real triangles and two flat ones where neighbours
      // coincide.
      for (int k = 1; k < n; ++k) vh.AddTriangle(k - 1, k, n);
      vh.AddTriangle(0, n - 1, n);
    }
    for (int i = 0; i < vh.currentVertCount(); ++i) {
      vh.PopulateUIVertex(v, i);
      v.color = Blend(m_BlendMode, m_Gradient.Evaluate(Vector3::Distance(v.position, centre) * scale - m_Offset), v.color);
      vh.SetUIVertex(v, i);
    }
  }
}

}  // namespace game
