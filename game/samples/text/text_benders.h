#pragma once
// Texts bent along a curve (and slanted), reworking only the drawn vertices, and a glow
// that pulses along a curve at a slightly random pace.
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/animation_curve.h"

namespace engine {
template <class C>
class Declaration;
class Material;
class Renderer;
class TMP_Text;
}  // namespace engine

namespace game {

// Two humps: (0, 0), (0.25, 2), (0.5, 0), (0.75, 2), (1, 0), flat tangents.
engine::AnimationCurve DefaultBendProfile();

// Lifts every visible character by the profile's height at its place across the text's
// bounds and turns it along the slope; a non-null `slantAmount` also slants it. A text
// whose bounds have no width bends as if every character sat at the left edge.
void BendTextVertices(engine::TMP_Text& text, const engine::AnimationCurve& profile, float bendHeight,
                      const float* slantAmount);

class TextCurveBender : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextCurveBender, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> bentText;
  engine::AnimationCurve bendProfile = DefaultBendProfile();
  float spareFactorA = 1.0f;
  float spareFactorB = 1.0f;
  float bendHeight = 1.0f;

  void Awake() override;
  void Start() override;
  static engine::AnimationCurve CloneProfile(const engine::AnimationCurve& curve);
  engine::IEnumerator BendLoop();

  static void Declare(engine::Declaration<TextCurveBender>& d);
};

class TextSlantBender : public engine::MonoBehaviour {
  ENGINE_OBJECT(TextSlantBender, engine::MonoBehaviour)

 public:
  engine::Ref<engine::TMP_Text> bentText;
  engine::AnimationCurve bendProfile = DefaultBendProfile();
  float bendHeight = 1.0f;
  float slantAmount = 1.0f;

  void Awake() override;
  void Start() override;
  static engine::AnimationCurve CloneProfile(const engine::AnimationCurve& curve) {
    return TextCurveBender::CloneProfile(curve);
  }
  engine::IEnumerator BendLoop();

  static void Declare(engine::Declaration<TextSlantBender>& d);
};

class ShaderPropertyAnimator : public engine::MonoBehaviour {
  ENGINE_OBJECT(ShaderPropertyAnimator, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Renderer> hostRenderer;
  engine::Ref<engine::Material> ownMaterial;
  engine::AnimationCurve pulseCurve;
  float curveTime = 0.0f;

  void Awake() override;
  void Start() override;
  engine::IEnumerator PulseGlow();

  static void Declare(engine::Declaration<ShaderPropertyAnimator>& d);
};

}  // namespace game
