/*
 * Checks how a gradient effect recolours a UI image's mesh and cuts its triangles so that the
 * gradient's inner keys fall on vertices. A helper scene holds one white tile; tests change the
 * effect's settings and then read the tile's mesh again. The table test recomputes stops, coverage
 * and colours from the geometry for several zooms, offsets and key sets. The others cover the
 * default gradient, the radial fan, the blend modes, the clamped settings and an empty mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/vertex_gradient_effect.h"

namespace {

using namespace engine;
using namespace game;

// A white 100 x 100 image around its centre (x and y -50..50) with the effect on it.
struct Tile {
  Tile() {
    image = uitest::MakePanel("Tile", ui.root(), Vector2(0, 0), Vector2(100, 100));
    effect = image->gameObject()->AddComponent<VertexGradientEffect>();
  }
  void Keys(const std::vector<GradientColorKey>& keys) {
    Gradient g;
    g.set_colorKeys(keys);
    effect->set_gradient(g);
  }
  // Ask for the mesh again after changing a setting, since its vertex count and colours depend on
  // the effect's current values.
  const VertexHelper& Mesh() { return image->mesh(); }

  uitest::UiScene ui;
  Ref<Image> image;
  Ref<VertexGradientEffect> effect;
};

// Every type other than Horizontal is measured along y, so this fits only the two linear types.
float Along(const UIVertex& v, VertexGradientType type) {
  return type == VertexGradientType::Horizontal ? v.position.x : v.position.y;
}

// Half the size of the cross product in x and y. The absolute value makes the result independent
// of the order of the corners.
float Area(const Vector3& a, const Vector3& b, const Vector3& c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

TEST(VertexGradientEffect, TheDefaultGradientMultipliesBlackToWhiteAcrossWithoutACut) {
  Tile t;
  const VertexHelper& mesh = t.Mesh();
  ASSERT_EQ(mesh.currentVertCount(), 4);
  for (const UIVertex& v : mesh.vertices()) {
    // The left corners at -50 are at time 0 and the right ones at time 1. The tile is white, so
    // multiplying leaves the pure gradient colour.
    const uint8_t want = v.position.x < 0 ? 0 : 255;
    EXPECT_EQ(v.color, Color32(want, want, want, 255)) << v.position.x;
  }
}

// The key times hold only the inner keys; the test itself adds black at 0 and white at 1.
struct CutCase {
  const char* name;
  VertexGradientType type;
  std::vector<float> keyTimes;
  float zoom, offset;
  std::vector<float> wantStops;  // along the axis, -50..50
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class VertexGradientCut : public ::testing::TestWithParam<CutCase> {};

// Each key inside the shown span cuts every triangle: no triangle spans a stop, the cut
// pieces cover the quad exactly, and every vertex takes the gradient at its place.
TEST_P(VertexGradientCut, CutsEveryTriangleAtTheKeysAndColoursEachVertexByItsPlace) {
  const CutCase& c = GetParam();
  Tile t;
  std::vector<GradientColorKey> keys{GradientColorKey(Color::black(), 0)};
  // These colours lie off the straight line from black to white, for example (0.5, 0, 0.5) at 0.5,
  // so a vertex that ignored an inner key would get a visibly different colour.
  for (float time : c.keyTimes) keys.emplace_back(Color(time, 0, 1 - time, 1), time);
  keys.emplace_back(Color::white(), 1);
  t.Keys(keys);
  t.effect->set_type(c.type);
  t.effect->set_zoom(c.zoom);
  t.effect->set_offset(c.offset);

  const Rect r(-50, -50, 100, 100);
  // This is the time at the lower edge when the offset is 0: zoom 1 gives 0, and zoom 2 gives (1 -
  // 0.5) * 0.5 = 0.25.
  const float o = (1 - 1 / t.effect->zoom()) * 0.5f;
  EXPECT_EQ(t.effect->FindStops(o, r), c.wantStops);

  const VertexHelper& mesh = t.Mesh();
  const auto& verts = mesh.vertices();
  const auto& idx = mesh.indices();
  ASSERT_EQ(idx.size() % 3, 0u);
  if (c.wantStops.empty()) {
    EXPECT_EQ(mesh.currentVertCount(), 4);
  }
  float area = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    const UIVertex &a = verts[static_cast<size_t>(idx[i])], &b = verts[static_cast<size_t>(idx[i + 1])],
                   &d = verts[static_cast<size_t>(idx[i + 2])];
    // The pieces must add up to 100 * 100 = 10000. A gap would lower the sum and an overlap would
    // raise it.
    area += Area(a.position, b.position, d.position);
    for (float stop : c.wantStops) {
      const float lo = std::min({Along(a, c.type), Along(b, c.type), Along(d, c.type)});
      const float hi = std::max({Along(a, c.type), Along(b, c.type), Along(d, c.type)});
      // A triangle may touch a stop with an edge or a corner, so it fails only when it reaches
      // past the stop on both sides by more than the tolerance.
      EXPECT_FALSE(lo < stop - 1e-3f && hi > stop + 1e-3f) << "a triangle spans the stop at " << stop;
    }
  }
  EXPECT_NEAR(area, 10000.0f, 0.5f);
  // With zoom 2 and no offset the shift is -0.25, so the edges get times 0 / 2 + 0.25 = 0.25 and 1
  // / 2 + 0.25 = 0.75. With zoom 1 and offset 0.2 the shift is 0.2, and position 20 gets 0.7 - 0.2
  // = 0.5.
  const float shift = (1 - o) * t.effect->offset() - o;
  for (const UIVertex& v : verts) {
    const Color want = t.effect->gradient().Evaluate((Along(v, c.type) + 50) / 100 / t.effect->zoom() - shift);
    EXPECT_EQ(v.color, Color32(want)) << Along(v, c.type);
  }
}

// At zoom 1 without an offset a key lands at time * 100 - 50, so 0.8 gives 30. Keys at the very
// edge of the tile make no stop, which is why the case with end keys only expects none. In the
// offset case the key at 1 would land at 70, outside the tile.
INSTANTIATE_TEST_SUITE_P(
    Keys, VertexGradientCut,
    ::testing::Values(CutCase{"HalfwayAcross", VertexGradientType::Horizontal, {0.5f}, 1, 0, {0}},
                      CutCase{"HalfwayUp", VertexGradientType::Vertical, {0.5f}, 1, 0, {0}},
                      CutCase{"ThreeKeys", VertexGradientType::Horizontal, {0.25f, 0.5f, 0.8f}, 1, 0, {-25, 0, 30}},
                      // 1 unit apart: one cut.
                      CutCase{"CloseKeysMerge", VertexGradientType::Horizontal, {0.5f, 0.51f}, 1, 0, {0}},
                      // Zoomed 2x around the middle the span shows times 0.25..0.75.
                      CutCase{"ZoomedKeepsInnerKeys", VertexGradientType::Vertical, {0.2f, 0.5f}, 2, 0, {0}},
                      // Offset 0.2 shows times -0.2..0.8: key 0 lands at -30, key 0.5 at 20.
                      CutCase{"OffsetShiftsTheSpan", VertexGradientType::Horizontal, {0.5f}, 1, 0.2f, {-30, 20}},
                      CutCase{"EndKeysOnly", VertexGradientType::Vertical, {}, 1, 0, {}}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

TEST(VertexGradientEffect, RadialWithModifyVerticesAddsACentreAndAFan) {
  Tile t;
  t.effect->set_type(VertexGradientType::Radial);
  const VertexHelper& mesh = t.Mesh();
  ASSERT_EQ(mesh.currentVertCount(), 7);  // six stream vertices and the centre
  ASSERT_EQ(mesh.currentIndexCount(), 18);
  // Each of the six triangles ends in vertex 6, the shared centre, which gives the 18 indices. The
  // six other vertices are the quad's two triangles with no corner shared.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(mesh.indices()[static_cast<size_t>(k * 3 + 2)], 6);
  const UIVertex& centre = mesh.vertices()[6];
  EXPECT_EQ(centre.uv0, Vector4(0.5f, 0.5f, 0, 0));
  // (height / 2 + y) / 2 = (50 - 50) / 2: the centre is at the origin, black (t = 0).
  EXPECT_EQ(centre.position, Vector3(0, 0, 0));
  EXPECT_EQ(centre.color, Color32(0, 0, 0, 255));
  t.effect->set_modifyVertices(false);
  EXPECT_EQ(t.Mesh().currentVertCount(), 4);
}

TEST(VertexGradientEffect, BlendsClampAndAnEmptyMeshIsLeftAlone) {
  const Color g(0.6f, 0.2f, 1.0f, 0.5f);
  const Color32 c(128, 255, 0, 255);
  EXPECT_EQ(VertexGradientEffect::Blend(VertexGradientBlend::Override, g, c), Color32(g));
  // Every channel reaches or passes 1 here: red is 0.6 + 0.5, green 0.2 + 1, blue 1 + 0 and alpha
  // 0.5 + 1. They must stop at 255 and not wrap around.
  EXPECT_EQ(VertexGradientEffect::Blend(VertexGradientBlend::Add, g, c), Color32(255, 255, 255, 255));
  EXPECT_EQ(VertexGradientEffect::Blend(VertexGradientBlend::Multiply, g, c), Color32(g * Color(c)));

  Tile t;
  // Values outside the range are pulled to the nearest limit: a zoom of 20 becomes 10, and an
  // offset of -3 becomes -1.
  t.effect->set_zoom(20);
  EXPECT_EQ(t.effect->zoom(), 10.0f);
  t.effect->set_offset(-3);
  EXPECT_EQ(t.effect->offset(), -1.0f);
  VertexHelper empty;
  t.effect->ModifyMesh(empty);
  EXPECT_EQ(empty.currentVertCount(), 0);
  EXPECT_EQ(empty.currentIndexCount(), 0);
}

}  // namespace
