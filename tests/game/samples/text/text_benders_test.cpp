/*
 * Tests the keyframe curve, the two routines that bend a text along it and the animator that
 * pulses a material's glow. The benders change the vertices in the mesh info and push them to the
 * mesh, while characterInfo keeps the layout; Quad, Lift and Tilt use this to tell how far and at
 * what angle a letter moved. vertexPushCount tells a new bend from a frame that left the mesh
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/animation_curve.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/text/font_asset.h"
#include "game/samples/text/text_benders.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;
using game::ShaderPropertyAnimator;
using game::TextCurveBender;
using game::TextSlantBender;

namespace textsamples {
namespace {

// An interface text of size 10: cells 5 wide, 12 high, 3 below the baseline.
Ref<TextMeshProUGUI> AddText(const std::string& text) {
  Ref<GameObject> go = GameObject::Create("Bent");
  auto t = go->AddComponent<TextMeshProUGUI>();
  t->set_fontSize(10);
  t->set_text(text);
  return t;
}

// Points at a character's four vertices, with the bottom edge running from 0 to 3 and the top left
// at 1. The pointer leads into the text's own array, so it must not be kept across a rebuild, and
// the character must be a visible one of the first material.
const Vector3* Quad(TMP_Text& t, int character) {
  const TMP_CharacterInfo& c = t.textInfo().characterInfo[static_cast<size_t>(character)];
  return &t.textInfo().meshInfo[0].vertices[static_cast<size_t>(c.vertexIndex)];
}

// How far the character's quad moved up, on average, from where the layout put it.
float Lift(TMP_Text& t, int character) {
  const TMP_CharacterInfo& c = t.textInfo().characterInfo[static_cast<size_t>(character)];
  const Vector3* q = Quad(t, character);
  return (q[0].y + q[1].y + q[2].y + q[3].y) / 4 - (c.bottomLeft.y + c.topLeft.y) / 2;
}

// The angle of its bottom edge, in degrees within 0 to 360.
float Tilt(TMP_Text& t, int character) {
  const Vector3* q = Quad(t, character);
  // atan2 yields negative angles for an edge that falls to the right, so a tilt of -5 degrees
  // becomes 355.
  const float a = std::atan2(q[3].y - q[0].y, q[3].x - q[0].x) * 57.29578f;
  return a < 0 ? a + 360 : a;
}

// Accepts both sides of zero, as rounding may turn a level edge into 359.99.
bool Upright(float degrees) { return degrees < 1.0f || degrees > 359.0f; }

TEST(AnimationCurve, FlatKeysGiveTheSmoothstepHermiteAndClampOutside) {
  // Values 1 and 5 at times 0 and 2, with flat tangents. At time 1, u is 0.5 and the blend 0.75 -
  // 0.25 = 0.5, which gives 1 + 4 * 0.5 = 3.
  AnimationCurve c({Keyframe(0, 1), Keyframe(2, 5)});
  c.set_preWrapMode(WrapMode::Clamp);
  c.set_postWrapMode(WrapMode::Clamp);
  for (float t : {0.0f, 0.3f, 1.0f, 1.7f, 2.0f}) {
    const float u = t / 2;
    EXPECT_NEAR(c.Evaluate(t), 1 + 4 * (3 * u * u - 2 * u * u * u), 1e-5) << t;
  }
  EXPECT_FLOAT_EQ(c.Evaluate(-3), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(9), 5);
}

TEST(TextCurveBender, LiftsTheQuartersStandsThemUprightAndLeavesTheMiddleOnTheBaseline) {
  // With cells 5 wide, the letters of ab are centred at 2.5 and 7.5 of 10, the middle of abc at
  // 7.5 of 15 and the first of abcd at 2.5 of 20. A lift of 20 is twice the default bend height.
  struct Case {
    const char* text;
    int character;
    bool upright;
    float lift;  // checked for upright characters
  } cases[] = {
      {"ab", 0, true, 20},    // centred at a quarter of the width
      {"ab", 1, true, 20},    // three quarters
      {"abc", 1, true, 0},    // half
      {"abcd", 0, false, 0},  // an eighth: on the slope
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.character));
    SampleWorld s;
    auto t = AddText(c.text);
    auto bender = t->gameObject()->AddComponent<TextCurveBender>();
    s.world.Step();
    EXPECT_FLOAT_EQ(bender->bendHeight, 10);
    EXPECT_EQ(Upright(Tilt(*t, c.character)), c.upright) << Tilt(*t, c.character);
    if (c.upright) {
      EXPECT_NEAR(Lift(*t, c.character), c.lift, 1e-3);
    }
    EXPECT_EQ(t->mesh()->vertices(), t->textInfo().meshInfo[0].vertices);  // pushed to the mesh
  }
}

TEST(TextSlantBender, WithoutSlantDrawsWhatTheCurveBenderDrawsAndWithItLeansTheTop) {
  SampleWorld s;
  auto curved = AddText("a bent line");
  curved->gameObject()->AddComponent<TextCurveBender>();
  auto flat = AddText("a bent line");
  auto slant = flat->gameObject()->AddComponent<TextSlantBender>();
  slant->slantAmount = 0;
  s.world.Step();
  EXPECT_EQ(flat->mesh()->vertices(), curved->mesh()->vertices());

  const Vector3 topBefore = Quad(*flat, 0)[1];
  slant->slantAmount = 10;  // the top moves 10 % of its 9 above the baseline
  s.world.Step();
  // Taken as a distance, since the letter's tilt may decide in which direction the lean moves its
  // top; the curved text is the unslanted reference.
  EXPECT_NEAR((Quad(*flat, 0)[1] - Quad(*curved, 0)[1]).magnitude(), 0.9f, 1e-3f);
  EXPECT_NE(Quad(*flat, 0)[1], topBefore);
}

TEST(TextCurveBender, OnlyKeyOneOfTheProfileIsWatchedAndTextChangesBendAgain) {
  SampleWorld s;
  auto t = AddText("watch me");
  auto bender = t->gameObject()->AddComponent<TextCurveBender>();
  s.world.Step(3);
  const int pushes = t->vertexPushCount();
  const std::vector<Vector3> bent = t->textInfo().meshInfo[0].vertices;

  std::vector<Keyframe> keys = bender->bendProfile.keys();
  keys[2].set_value(5);
  bender->bendProfile.set_keys(keys);
  s.world.Step(5);
  EXPECT_EQ(t->vertexPushCount(), pushes);

  // keys still carries the edit to key 2, so the next bend shows both edits though only key 1 sets
  // it off. Five frames give a single push.
  keys[1].set_value(4);
  bender->bendProfile.set_keys(keys);
  s.world.Step(5);
  EXPECT_EQ(t->vertexPushCount(), pushes + 1);
  EXPECT_NE(t->textInfo().meshInfo[0].vertices, bent);

  // The rebuild lays the new text out flat; the routine bends it again that frame.
  t->set_text("watch me now");
  s.world.Step(2);
  EXPECT_EQ(t->vertexPushCount(), pushes + 2);
  EXPECT_GT(Lift(*t, 3), 1.0f);
  EXPECT_EQ(t->mesh()->vertices(), t->textInfo().meshInfo[0].vertices);
}

TEST(TextCurveBender, ProfilesAndTextsThatCannotBendFailOrStayFinite) {
  {
    SCOPED_TRACE("one key");
    SampleWorld s;
    Log::SetCapture(true);
    auto t = AddText("ab");
    auto bender = t->gameObject()->AddComponent<TextCurveBender>();
    bender->bendProfile = AnimationCurve({Keyframe(0, 1)});
    s.world.Step(4);  // the first pass bends before any key is compared; the next one fails
    EXPECT_TRUE(Log::Contains(LogType::Error, "Index out of bounds"));
    EXPECT_EQ(t->vertexPushCount(), 1);
    // The error ended the routine, so even a new text is no longer bent and the push count stays
    // at one.
    t->set_text("no more bends");
    s.world.Step(2);
    EXPECT_EQ(t->vertexPushCount(), 1);
    Log::SetCapture(false);
  }
  {
    SCOPED_TRACE("bounds without width");
    SampleWorld s;
    auto t = AddText("abc");
    // Size zero leaves bounds without width, where dividing by the width would yield values that
    // are not finite.
    t->set_fontSize(0);
    t->gameObject()->AddComponent<TextSlantBender>();
    s.world.Step();
    EXPECT_FLOAT_EQ(t->bounds().extents().x, 0);
    // Without this the loop below could pass on a mesh that was never bent.
    ASSERT_EQ(t->vertexPushCount(), 1);
    for (const Vector3& v : t->mesh()->vertices())
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  }
}

TEST(ShaderPropertyAnimator, SetsTheGlowOfItsOwnMaterialFromARandomStartAtARandomPace) {
  SampleWorld s(0.25);
  Ref<GameObject> go = GameObject::Create("Glow");
  go->AddComponent<MeshFilter>();
  auto renderer = go->AddComponent<MeshRenderer>();
  auto shared = Material::New(Shader::Find(TextShaders::kDistanceField));
  renderer->set_sharedMaterial(shared);
  // Kept inactive until the curve and the random values are in place, so that the animator cannot
  // wake or start without them.
  go->SetActive(false);
  auto animator = go->AddComponent<ShaderPropertyAnimator>();
  animator->pulseCurve = AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(10, 10, 1, 1)});  // value = time
  ScriptedRandom script;
  for (double v : {0.5, 0.2, 0.3}) script.Queue(v);
  go->SetActive(true);
  EXPECT_NE(animator->ownMaterial, shared);
  const int glow = ShaderUtilities::ID_GlowPower();
  // Set once as the routine starts, then at the end of each frame.
  s.world.Step();
  // The start time is 0.5 and the paces are 0.2 and 0.3 over frames of 0.25 s. The first pass adds
  // 0.05 to the time; the second shows the curve at 0.55 and adds 0.075, leaving 0.625.
  EXPECT_NEAR(animator->ownMaterial->GetFloat(glow), 0.5f + 0.25f * 0.2f, 1e-5);
  EXPECT_NEAR(animator->curveTime, 0.5f + 0.25f * 0.2f + 0.25f * 0.3f, 1e-5);
  ASSERT_GE(script.calls().size(), 3u);
  EXPECT_FLOAT_EQ(static_cast<float>(script.calls()[1].min), 0.2f);
  EXPECT_FLOAT_EQ(static_cast<float>(script.calls()[1].max), 0.3f);
  // Still zero, because a write to the shared material would reach every renderer that uses it.
  EXPECT_FLOAT_EQ(shared->GetFloat(glow), 0);
}

}  // namespace
}  // namespace textsamples
