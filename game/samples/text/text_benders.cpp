/*
 * Bends a text's glyph quads along an animation curve, optionally slanting them, and separately
 * drives a material's glow from a curve. Both benders run one shared loop that idles until the
 * text, height, slant or watched curve key changes, then has the text rebuild its mesh, moves the
 * vertices and uploads them. The rebuild has to come first, because the bend edits vertices in
 * place and would otherwise pile up on the previous one. The glow routine is independent of the
 * benders and sets its shader value every frame.
 */
#include "game/samples/text/text_benders.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/font_asset.h"
#include "engine/text/tmp_text.h"

using namespace engine;

namespace game {

// Two humps: the curve peaks at 2 a quarter and three quarters of the way along and returns to 0
// at both ends and in the middle.
AnimationCurve DefaultBendProfile() {
  return AnimationCurve({Keyframe(0, 0), Keyframe(0.25f, 2), Keyframe(0.5f, 0), Keyframe(0.75f, 2), Keyframe(1, 0)});
}

// Expects a freshly built layout and changes its vertices in place; the caller uploads them. A
// null slantAmount skips the slant.
void BendTextVertices(TMP_Text& text, const AnimationCurve& profile, float bendHeight, const float* slantAmount) {
  TMP_TextInfo& info = text.textInfo();
  const Bounds b = text.bounds();
  const float minX = b.center().x - b.extents().x;
  const float maxX = b.center().x + b.extents().x;
  const float width = maxX - minX;
  for (int i = 0; i < info.characterCount; ++i) {
    const TMP_CharacterInfo& ch = info.characterInfo[static_cast<size_t>(i)];
    if (!ch.isVisible) continue;
    std::vector<Vector3>& V = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
    // A character owns four consecutive vertices from vertexIndex on, in the mesh of its material:
    // 0 and 3 are the bottom corners, 1 and 2 the top ones.
    Vector3* q = &V[static_cast<size_t>(ch.vertexIndex)];
    const float base = ch.baseLine;
    const float midX = (q[0].x + q[2].x) / 2.0f;
    // Moves the quad so that the middle of its baseline is the origin, making that point the pivot
    // for the slant and the rotation. The last step of the loop moves it back.
    for (int k = 0; k < 4; ++k) q[k] -= Vector3(midX, base, 0);
    if (slantAmount) {
      // The slant is a percentage of the distance from the baseline. With an amount of 50, a top
      // edge 10 above the baseline shifts 5 to the right and a bottom edge 2 below it shifts 1 to
      // the left, while the baseline stays put.
      const float s = *slantAmount * 0.01f;
      const float top = s * (ch.topRight.y - base);
      const float bottom = s * (base - ch.bottomRight.y);
      q[0].x -= bottom;
      q[1].x += top;
      q[2].x += top;
      q[3].x -= bottom;
    }
    // The character's place along the text, 0 at the left edge and 1 at the right. With a width of
    // 100, a character centred 25 from the left gets 0.25, where the default profile gives 2, so a
    // bendHeight of 10 lifts it by 20. Zero width uses the curve's start instead of dividing by
    // zero.
    const float x0 = width > 0 ? (midX - minX) / width : 0.0f;
    const float x1 = x0 + 0.0001f;
    const float y0 = profile.Evaluate(x0) * bendHeight;
    const float y1 = profile.Evaluate(x1) * bendHeight;
    // The slope is taken between this point and one a ten-thousandth of the width further on.
    const Vector3 tangent = Vector3(x1 * width + minX - midX, y1 - y0, 0).normalized();
    // Rounding can put a unit component a hair past 1, where the arc cosine is NaN.
    float a = Mathf::Acos(std::clamp(tangent.x, -1.0f, 1.0f)) * 57.29578f;
    // The arc cosine cannot tell rising from falling. A 45 degree descent also yields 45 and
    // becomes 315 here; a level stretch becomes 360, which is no turn.
    if (!(y1 - y0 > 0)) a = 360.0f - a;
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(0, y0, 0), Quaternion::Euler(0, 0, a), Vector3(1, 1, 1));
    for (int k = 0; k < 4; ++k) q[k] = m.MultiplyPoint3x4(q[k]) + Vector3(midX, base, 0);
  }
}

namespace {

// The loop both benders share; the slant bender passes its amount and waits a frame.
IEnumerator BendLoopOf(TMP_Text* textPtr, AnimationCurve& profile, float& bendHeight, const float* slantAmount,
                       bool waitSeconds) {
  Ref<TMP_Text> text = textPtr;
  // Clamping holds the end keys' values outside the curve, which x1 needs when a character sits at
  // the very right edge.
  profile.set_preWrapMode(WrapMode::Clamp);
  profile.set_postWrapMode(WrapMode::Clamp);
  // Forces the first pass through, since the remembered values below start out equal to the
  // current ones.
  text->set_havePropertiesChanged(true);
  // Scales the component's own field through the reference, so a height of 1 reads 10 from here on
  // and later edits are taken as they stand.
  bendHeight *= 10.0f;
  float seenHeight = bendHeight;
  std::optional<float> seenSlant;
  if (slantAmount) seenSlant = *slantAmount;
  // Has to be a separate copy: key edits made in the live profile could not be noticed by
  // comparing it with itself. Reading key 1 means the profile needs at least two keys.
  AnimationCurve seenProfile = TextCurveBender::CloneProfile(profile);
  while (true) {
    // Only key 1 is watched: edits of other keys wait for another change.
    if (!text->havePropertiesChanged() && seenHeight == bendHeight && seenProfile[1].value() == profile[1].value() &&
        (!slantAmount || *seenSlant == *slantAmount)) {
      co_yield nullptr;
      continue;
    }
    seenHeight = bendHeight;
    seenProfile = TextCurveBender::CloneProfile(profile);
    if (slantAmount) seenSlant = *slantAmount;
    text->ForceMeshUpdate();
    if (text->textInfo().characterCount == 0) continue;
    BendTextVertices(*text, profile, bendHeight, slantAmount);
    text->UpdateVertexData();
    // The curve bender rests 0.025 seconds after a rebuild, at most 40 a second; the slant bender
    // may rebuild every frame.
    if (waitSeconds) co_yield WaitForSeconds(0.025f);
    else co_yield nullptr;
  }
}

}  // namespace

// Copies the keys alone; the wrap modes stay behind, which is enough for comparing key values.
AnimationCurve TextCurveBender::CloneProfile(const AnimationCurve& curve) {
  AnimationCurve copy;
  copy.set_keys(curve.keys());
  return copy;
}

void TextCurveBender::Awake() { bentText = GetComponent<TMP_Text>(); }
void TextCurveBender::Start() { StartCoroutine(BendLoop()); }
IEnumerator TextCurveBender::BendLoop() { return BendLoopOf(bentText.get(), bendProfile, bendHeight, nullptr, true); }

void TextCurveBender::Declare(Declaration<TextCurveBender>& d) {
  d.Field("bentText", &TextCurveBender::bentText)
      .Field("bendProfile", &TextCurveBender::bendProfile)
      .Field("spareFactorA", &TextCurveBender::spareFactorA)
      .Field("spareFactorB", &TextCurveBender::spareFactorB)
      .Field("bendHeight", &TextCurveBender::bendHeight)
      .Routine("BendLoop", &TextCurveBender::BendLoop);
}

ENGINE_REGISTER(TextCurveBender)

void TextSlantBender::Awake() { bentText = GetComponent<TMP_Text>(); }
void TextSlantBender::Start() { StartCoroutine(BendLoop()); }
IEnumerator TextSlantBender::BendLoop() {
  // Passes the field's address, so changes to the slant reach the loop while it runs. The loop
  // works on this component's fields directly and must not outlive it.
  return BendLoopOf(bentText.get(), bendProfile, bendHeight, &slantAmount, false);
}

void TextSlantBender::Declare(Declaration<TextSlantBender>& d) {
  d.Field("bentText", &TextSlantBender::bentText)
      .Field("bendProfile", &TextSlantBender::bendProfile)
      .Field("bendHeight", &TextSlantBender::bendHeight)
      .Field("slantAmount", &TextSlantBender::slantAmount)
      .Routine("BendLoop", &TextSlantBender::BendLoop);
}

ENGINE_REGISTER(TextSlantBender)

void ShaderPropertyAnimator::Awake() {
  hostRenderer = GetComponent<Renderer>();
  ownMaterial = hostRenderer->material();
}

void ShaderPropertyAnimator::Start() { StartCoroutine(PulseGlow()); }

IEnumerator ShaderPropertyAnimator::PulseGlow() {
  // A random starting point keeps objects with the same curve from pulsing in step.
  curveTime = Random::Range(0.0f, 1.0f);
  while (true) {
    // Checked on every pass because the curve can be changed while the routine runs; the exception
    // ends the routine.
    if (pulseCurve.length() == 0) throw IndexOutOfRangeException("The pulse curve has no keys.");
    ownMaterial->SetFloat(ShaderUtilities::ID_GlowPower(), pulseCurve.Evaluate(curveTime));
    // Advances 0.2 to 0.3 a second, drawn anew each frame, so one unit of the curve takes roughly
    // four seconds. The time is never reset, so past the last key the curve's own wrap mode
    // decides whether the pulse repeats.
    curveTime += Time::deltaTime() * Random::Range(0.2f, 0.3f);
    co_yield WaitForEndOfFrame{};
  }
}

void ShaderPropertyAnimator::Declare(Declaration<ShaderPropertyAnimator>& d) {
  d.Field("hostRenderer", &ShaderPropertyAnimator::hostRenderer)
      .Field("ownMaterial", &ShaderPropertyAnimator::ownMaterial)
      .Field("pulseCurve", &ShaderPropertyAnimator::pulseCurve)
      .Field("curveTime", &ShaderPropertyAnimator::curveTime)
      .Routine("PulseGlow", &ShaderPropertyAnimator::PulseGlow);
}

ENGINE_REGISTER(ShaderPropertyAnimator)

}  // namespace game
