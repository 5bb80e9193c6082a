/*
 * Checks an effect that tints the vertices of a UI mesh with a gradient. The table cases hand
 * vertices directly to ModifyMesh and compare the resulting bytes, which keeps the colour
 * arithmetic apart from mesh building. The last test reads the mesh through an Image instead, to
 * check when it is rebuilt, how the tint combines with the image's own colour and what happens
 * when the effect is off.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/ui_gradient_effect.h"

namespace {

using namespace engine;
using namespace game;

// One row of the table. The entries of points and want belong together by index, so both lists
// must have the same length.
struct GradientCase {
  const char* name;
  UiGradientDirection direction;
  UiGradientBounds bounds;
  float offset;
  std::vector<Vector2> points;  // vertex positions in the 100 x 100 rect around its centre
  std::vector<Color32> want;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.name; }

const Color kRed = Color::red(), kBlue = Color::blue(), kGreen = Color::green(), kWhite = Color::white();

class Gradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(Gradient, TintsEachVertexByItsPlaceInTheRect) {
  const GradientCase& c = GetParam();
  uitest::UiScene ui;
  // The rect runs from -50 to 50 on both axes, which is the range the points in the table use.
  Ref<Image> image = uitest::MakePanel("Tile", ui.root(), Vector2(0, 0), Vector2(100, 100));
  Ref<UiGradientEffect> effect = image->gameObject()->AddComponent<UiGradientEffect>();
  effect->direction = c.direction;
  effect->boundsSource = c.bounds;
  effect->offset = c.offset;
  effect->color1 = kRed;
  effect->color2 = kBlue;
  effect->color3 = kGreen;
  effect->color4 = kWhite;
  VertexHelper vh;
  // White vertices leave the tint unchanged when multiplied, so the result is the gradient colour
  // itself.
  for (auto& p : c.points) vh.AddVert(Vector3(p.x, p.y, 0), Color32(255, 255, 255, 255), Vector4());
  effect->ModifyMesh(vh);
  // Fatal on a mismatch, because the loop below indexes the vertices by the size of want.
  ASSERT_EQ(vh.currentVertCount(), static_cast<int>(c.want.size()));
  for (size_t i = 0; i < c.want.size(); ++i)
    EXPECT_EQ(vh.vertices()[i].color, c.want[i]) << "vertex " << i << ": " << vh.vertices()[i].color.ToString();
}

// At x = 0 the horizontal gradient is half red and half blue, and 127.5 becomes 128. An offset of
// 0.5 moves the vertical one by half the rect: the bottom gets that middle colour, the centre
// reaches color1, and the top would be 1.5 red and -0.5 blue, clamped to 255 and 0. The unit quad
// ignores positions and picks corners by index, so six vertices at the same point still differ.
// The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, Gradient,
    ::testing::Values(
        GradientCase{"HorizontalLeftCentreRight", UiGradientDirection::Horizontal, UiGradientBounds::Rect, 0,
                     {{-50, 0}, {0, 0}, {50, 0}},
                     {Color32(255, 0, 0, 255), Color32(128, 0, 128, 255), Color32(0, 0, 255, 255)}},
        GradientCase{"VerticalTopToBottom", UiGradientDirection::Vertical, UiGradientBounds::Rect, 0,
                     {{0, 50}, {0, -50}}, {Color32(255, 0, 0, 255), Color32(0, 0, 255, 255)}},
        // Past color1 the gradient extrapolates; only the byte conversion clamps it.
        GradientCase{"VerticalOffsetHalf", UiGradientDirection::Vertical, UiGradientBounds::Rect, 0.5f,
                     {{0, 50}, {0, 0}, {0, -50}},
                     {Color32(255, 0, 0, 255), Color32(255, 0, 0, 255), Color32(128, 0, 128, 255)}},
        // Angle 0: bottom left color1, bottom right color2, top left color3, top right color4.
        GradientCase{"FourCornerAtAngleZero", UiGradientDirection::FourCorner, UiGradientBounds::Rect, 0,
                     {{-50, -50}, {50, -50}, {-50, 50}, {50, 50}},
                     {Color32(255, 0, 0, 255), Color32(0, 0, 255, 255), Color32(0, 255, 0, 255),
                      Color32(255, 255, 255, 255)}},
        // Six vertices on the unit quad: 4 and 5 take corners 0 and 1 again (top left, top right).
        GradientCase{"UnitQuadWrapsTheCorners", UiGradientDirection::Horizontal, UiGradientBounds::UnitQuad, 0,
                     {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
                     {Color32(255, 0, 0, 255), Color32(0, 0, 255, 255), Color32(0, 0, 255, 255),
                      Color32(255, 0, 0, 255), Color32(255, 0, 0, 255), Color32(0, 0, 255, 255)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GradientEffect, RewritesTheGraphicsMeshAndLeavesItAloneWithTheDefaults) {
  uitest::UiScene ui;
  Ref<Image> image = uitest::MakePanel("Tile", ui.root(), Vector2(0, 0), Vector2(100, 100));
  // Half alpha shows that the tint multiplies the vertex colour: 0.5 becomes the byte 128, which
  // stays in the tinted vertices below.
  image->set_color(Color(1, 1, 1, 0.5f));
  Ref<UiGradientEffect> effect = image->gameObject()->AddComponent<UiGradientEffect>();
  for (auto& v : image->vertices()) EXPECT_EQ(v.color, Color32(255, 255, 255, 128));  // white: unchanged

  // The setters do not rebuild; switching the effect off and on does.
  effect->set_color1(kRed);
  effect->set_color2(kBlue);
  // Taken after the setters, so the unchanged count after the next read shows that they left no
  // rebuild pending.
  const int builds = image->rebuildCount();
  image->vertices();
  EXPECT_EQ(image->rebuildCount(), builds);
  // Both switches come before the next read of the mesh, and together they cost one rebuild, not
  // two.
  effect->set_enabled(false);
  effect->set_enabled(true);
  const auto& verts = image->vertices();
  EXPECT_EQ(image->rebuildCount(), builds + 1);
  ASSERT_EQ(verts.size(), 4u);
  EXPECT_EQ(verts[0].color, Color32(255, 0, 0, 128));  // lower left: colour times the vertex
  EXPECT_EQ(verts[2].color, Color32(0, 0, 255, 128));  // upper right

  // An effect that is off leaves the mesh alone.
  effect->set_enabled(false);
  // The image's own white is back, so the effect changed the built mesh and not the image's
  // colour.
  EXPECT_EQ(image->vertices()[0].color, Color32(255, 255, 255, 128));

  EXPECT_EQ(effect->angleDegrees(), -90.0f);
  effect->direction = UiGradientDirection::Angle;
  effect->set_angle(30.0f);
  // 30.00001f is a different float from 30.0f, so the exact comparison below would fail if it had
  // been stored.
  effect->set_angle(30.00001f);  // approximately the same: not stored
  EXPECT_EQ(effect->angle, 30.0f);
}

}  // namespace
